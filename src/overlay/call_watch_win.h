#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "win/registry_watch.h"

namespace luvek {

// Where Windows records, per user, which programs use the camera and the microphone, for
// its privacy indicator: a subkey per packaged app, and per desktop program below
// "NonPackaged". Windows documents no API for this; the store is read as it is, and
// anything missing or unreadable counts as not in use.
inline constexpr wchar_t kConsentStoreKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore";

// Whether some program uses the camera or the microphone now: one of their entries has a
// LastUsedTimeStart and a LastUsedTimeStop that is 0 or absent.
bool CameraOrMicrophoneInUse();

// Keeps CameraOrMicrophoneInUse's answer up to date from the registry's change news,
// with no timer: `changed` is called with the new answer when it changes. The store may
// not exist before a first call ever; it is noticed when it appears.
class CallWatch {
 public:
  explicit CallWatch(std::function<void(bool in_call)> changed);
  ~CallWatch();
  CallWatch(const CallWatch&) = delete;
  CallWatch& operator=(const CallWatch&) = delete;

  bool InCall() const { return in_call_; }
  // What the loop calls when the registry signals a change (tests call it too).
  void OnStoreChanged();

 private:
  std::function<void(bool)> changed_;
  win::RegistryWatch watch_{kConsentStoreKey};
  bool in_call_ = false;
};

}  // namespace luvek
