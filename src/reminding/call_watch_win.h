#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "reminding/camera_activity_win.h"
#include "win/handles.h"
#include "win/registry_watch.h"

namespace luvek {

// Where Windows records, per user, which programs use the camera and the microphone, for
// its privacy indicator: a subkey per packaged app, and per desktop program below
// "NonPackaged". Windows documents no API for this; the store is read as it is, and
// anything missing or unreadable counts as not in use.
inline constexpr wchar_t kConsentStoreKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore";

// What ProgramUsingCameraOrMicrophone asks besides the store.
struct CallNews {
  bool core_audio = true;                  // false: nothing to load, for the program's start
  const CameraActivity* camera = nullptr;  // the camera's streams, where its monitor runs
};

// The program that uses the camera or the microphone now, as the user reads its name
// ("meet.exe"); none when neither is in use, empty when one is and the program is not
// known. The microphone is Core Audio's active capture session of another program where
// Core Audio has a capture endpoint, the camera a stream to another program where the
// sensor activity monitor has reported. Otherwise an entry of the store counts when it
// began after the machine's last start and has not ended, and, for a desktop program,
// that program runs now: Windows leaves entries with no end behind when a program
// crashed or was removed while it used the device.
std::optional<std::wstring> ProgramUsingCameraOrMicrophone(const CallNews& news = {});

// Keeps ProgramUsingCameraOrMicrophone's answer up to date from the store's change news,
// the camera monitor's reports and looks the program asks for at its own wakes (a
// capture that the store does not tell of, a program ended without writing its end),
// with no timer of its own: `changed` is called with the new answer when it changes,
// from the message loop. The start reads the store alone; Core Audio and the camera
// monitor are first asked by the loop, once the start's work is on the screen. The
// store may not exist before a first call ever; it is noticed when it appears.
class CallWatch {
 public:
  explicit CallWatch(std::function<void(bool in_call)> changed);
  ~CallWatch();
  CallWatch(const CallWatch&) = delete;
  CallWatch& operator=(const CallWatch&) = delete;

  bool InCall() const { return program_.has_value(); }
  // The program that holds the device; empty when there is no call or it is not known.
  std::wstring Program() const { return program_.value_or(L""); }
  // What the loop calls when the registry signals a change (tests call it too).
  void OnStoreChanged();
  // Asks the loop for a new look when the last is older than kLookAgainAfterMs; cheap,
  // for every reading of the user's state.
  void LookAgainIfDue() const;
  // Looks now, with every source; the first look starts the camera monitor.
  void Look();

  // Often enough that each of the held-back looks of the presence (every 10 s) sees a
  // fresh answer, seldom enough that a fade's many wakes do not ask Core Audio each time.
  static constexpr std::uint64_t kLookAgainAfterMs = 5000;

 private:
  void Take(std::optional<std::wstring> program);

  std::function<void(bool)> changed_;
  win::RegistryWatch watch_{kConsentStoreKey};
  win::KernelHandle look_asked_;
  std::unique_ptr<CameraActivity> camera_;
  std::optional<std::wstring> program_;
  std::uint64_t last_look_ = 0;  // GetTickCount64
};

}  // namespace luvek
