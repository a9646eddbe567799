#pragma once

// The whole program (LuvekApp: its settings, overlay, tray icon and windows) built
// inside the test process, as it builds itself at start-up, so that thousands of steps
// can run through the real handlers in seconds and the process's own objects and memory
// can be counted. Most of what it offers drives the settings window.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/luvek_app.h"

namespace luvek::test {

// Answers any error box the program under test raises, and counts them: a handler
// that lets an error escape shows one, and an unanswered box would stall the test.
class ErrorBoxWatch {
 public:
  ErrorBoxWatch();
  ~ErrorBoxWatch();
  int Count() const { return count_; }
  std::wstring LastText() const;

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  mutable std::mutex text_lock_;
  std::wstring last_text_;
  std::set<HWND> answered_;  // a box stays on screen for a moment after its answer
  std::thread thread_;
};

class InProcessProgram {
 public:
  // Loads the settings from the registry and builds the program's windows, as the
  // program does at start-up, without the splash and the hidden host window.
  InProcessProgram();
  ~InProcessProgram();

  HWND Window() const { return app_->Window().Handle(); }
  // The overlay's window, with the bounds it was last given.
  OverlayWindow& Overlay() const { return app_->GetOverlay()->Window(); }
  const luvek::Settings& Settings() const { return app_->CurrentSettings(); }
  LuvekApp& App() const { return *app_; }
  HWND Control(int id) const;
  // Moves the list's selection to the entry and lets the window hear of it, as the
  // list reports a user's choice.
  void Choose(int index) const;
  // The list is about to open: it rebuilds itself.
  void DropDown() const;
  int IndexOf(const std::wstring& entry) const;
  // A track-bar move as the user's drag reports it.
  void SetOpacity(int position) const;
  void Open() const;
  void CloseToTray() const;

 private:
  std::unique_ptr<LuvekApp> app_;
};

}  // namespace luvek::test
