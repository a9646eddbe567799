#pragma once

#include <windows.h>

#include <functional>

#include "win/picture_box.h"
#include "win/window.h"

namespace luvek {

inline constexpr int kSplashWidth = 410;
inline constexpr int kSplashHeight = 250;
inline constexpr wchar_t kSplashCaption[] = L"SplashUI";
inline constexpr wchar_t kSplashClassName[] = L"TSplashUI";
// How long after its creation the splash hides itself.
inline constexpr UINT kSplashMilliseconds = 1500;

// The splash picture shown while the program starts: a borderless window without a
// taskbar button (owned by the application window) that hides itself once, a fixed
// time after it was created. Clicks and keys do nothing to it. Once hidden it says so,
// once, so that its owner can free it and its picture (not from within the call: the
// window is still handling the message that hid it).
class SplashWindow : public win::Window {
 public:
  // Creates the hidden window with the splash picture and starts the timer.
  // Throws when the window cannot be made or the picture cannot be read.
  explicit SplashWindow(std::function<void()> on_hidden = {});

  // Shows the splash topmost, centred in the primary monitor's work area, and
  // activates it.
  void Show();

  const win::PictureBox& Picture() const { return picture_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void HideForGood();

  std::function<void()> on_hidden_;
  win::PictureBox picture_;
};

}  // namespace luvek
