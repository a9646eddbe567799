#include "overlay/call_watch_win.h"

#include <string>
#include <utility>

#include "win/application.h"
#include "win/registry_key.h"

namespace luvek {
namespace {

// A use in progress has begun and not ended; Windows writes 0 as the end while it lasts.
bool EntryInUse(const win::RegistryKey& entry) {
  const std::optional<std::uint64_t> start = entry.ReadQword(L"LastUsedTimeStart");
  const std::optional<std::uint64_t> stop = entry.ReadQword(L"LastUsedTimeStop");
  return start.value_or(0) != 0 && stop.value_or(0) == 0;
}

bool AnyEntryInUse(const std::wstring& path) {
  win::RegistryKey store(HKEY_CURRENT_USER);
  if (!store.OpenKeyToRead(path)) return false;
  for (const std::wstring& name : store.SubkeyNames()) {
    win::RegistryKey entry(HKEY_CURRENT_USER);
    if (!entry.OpenKeyToRead(path + L"\\" + name)) continue;
    if (EntryInUse(entry)) return true;
    if (name == L"NonPackaged" && AnyEntryInUse(path + L"\\" + name)) return true;
  }
  return false;
}

}  // namespace

bool CameraOrMicrophoneInUse() {
  const std::wstring store = kConsentStoreKey;
  return AnyEntryInUse(store + L"\\webcam") || AnyEntryInUse(store + L"\\microphone");
}

CallWatch::CallWatch(std::function<void(bool)> changed) : changed_(std::move(changed)) {
  in_call_ = CameraOrMicrophoneInUse();
  if (win::Application* application = win::Application::Current()) {
    application->WatchHandle(watch_.Event(), [this] { OnStoreChanged(); });
  }
}

CallWatch::~CallWatch() {
  if (win::Application* application = win::Application::Current()) application->UnwatchHandle(watch_.Event());
}

// Armed again before reading, so that a change made while reading is not missed.
void CallWatch::OnStoreChanged() {
  watch_.Rearm();
  const bool in_call = CameraOrMicrophoneInUse();
  if (in_call == in_call_) return;
  in_call_ = in_call;
  if (changed_) changed_(in_call);
}

}  // namespace luvek
