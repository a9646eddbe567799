#include "reminding/call_watch_win.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reminding/capture_sessions_win.h"
#include "reminding/device_use.h"
#include "win/application.h"
#include "win/registry_key.h"
#include "win/running_programs.h"
#include "win/text.h"

namespace luvek {
namespace {

constexpr wchar_t kDesktopPrograms[] = L"NonPackaged";
constexpr std::uint64_t kFileTimeUnitsPerMs = 10000;

// An entry's value, as the rules read it: 0 for a value that is absent or of another type.
std::uint64_t TimeValue(const win::RegistryKey& entry, const wchar_t* name) {
  return entry.ReadQword(name).value_or(0);
}

void AddEntriesBelow(const std::wstring& path, bool desktop_programs,
                     std::vector<DeviceUseEntry>& entries) {
  win::RegistryKey store(HKEY_CURRENT_USER);
  if (!store.OpenKeyToRead(path)) return;
  for (const std::wstring& name : store.SubkeyNames()) {
    if (!desktop_programs && name == kDesktopPrograms) {
      AddEntriesBelow(path + L"\\" + name, true, entries);
      continue;
    }
    win::RegistryKey entry(HKEY_CURRENT_USER);
    if (!entry.OpenKeyToRead(path + L"\\" + name)) continue;
    entries.push_back({win::ToU16(name), desktop_programs, TimeValue(entry, L"LastUsedTimeStart"),
                       TimeValue(entry, L"LastUsedTimeStop")});
  }
}

std::vector<DeviceUseEntry> StoreEntries(const wchar_t* device) {
  std::vector<DeviceUseEntry> entries;
  AddEntriesBelow(std::wstring(kConsentStoreKey) + L"\\" + device, false, entries);
  return entries;
}

// The tick count runs through sleep and hibernation, as the store's times do.
std::uint64_t MachineStart() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return ticks - GetTickCount64() * kFileTimeUnitsPerMs;
}

std::set<std::u16string> FoldedRunningPrograms() {
  std::set<std::u16string> programs;
  for (const std::wstring& path : win::RunningProgramPaths())
    programs.insert(FoldedPath(win::ToU16(path)));
  return programs;
}

}  // namespace

std::optional<std::wstring> ProgramUsingCameraOrMicrophone(const CallNews& news) {
  std::vector<DeviceUseEntry> entries;
  const auto add_store = [&](const wchar_t* device) {
    const std::vector<DeviceUseEntry> more = StoreEntries(device);
    entries.insert(entries.end(), more.begin(), more.end());
  };
  const auto process_named = [](std::uint32_t process) {
    return win::ToWide(FileNameOf(win::ToU16(win::ProgramPathOfProcess(process))));
  };
  if (const auto sessions = news.core_audio ? MicrophoneSessions() : std::nullopt) {
    if (const auto process = ProcessCapturing(*sessions, GetCurrentProcessId()))
      return process_named(*process);
  } else {
    add_store(L"microphone");
  }
  if (const auto streams = news.camera ? news.camera->Streams() : std::nullopt) {
    if (const auto process = ProcessCapturing(*streams, GetCurrentProcessId()))
      return process_named(*process);
  } else {
    add_store(L"webcam");
  }
  const std::uint64_t start = MachineStart();
  const std::set<std::u16string> running =
      NeedsRunningPrograms(entries, start) ? FoldedRunningPrograms() : std::set<std::u16string>{};
  const std::optional<std::u16string> holder = ProgramHoldingDevice(entries, start, running);
  if (!holder) return std::nullopt;
  return win::ToWide(*holder);
}

CallWatch::CallWatch(std::function<void(bool)> changed)
    : changed_(std::move(changed)), look_asked_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  program_ = ProgramUsingCameraOrMicrophone({.core_audio = false});
  if (win::Application* application = win::Application::Current()) {
    application->WatchHandle(watch_.Event(), [this] { OnStoreChanged(); });
    if (look_asked_) {
      application->WatchHandle(look_asked_.Get(), [this] { Look(); });
      SetEvent(look_asked_.Get());
    }
  }
}

CallWatch::~CallWatch() {
  if (win::Application* application = win::Application::Current()) {
    application->UnwatchHandle(watch_.Event());
    if (look_asked_) application->UnwatchHandle(look_asked_.Get());
    if (camera_ && camera_->Running()) application->UnwatchHandle(camera_->ReportEvent());
  }
}

// Armed again before reading, so that a change made while reading is not missed.
void CallWatch::OnStoreChanged() {
  watch_.Rearm();
  Look();
}

void CallWatch::LookAgainIfDue() const {
  if (look_asked_ && GetTickCount64() - last_look_ >= kLookAgainAfterMs)
    SetEvent(look_asked_.Get());
}

void CallWatch::Look() {
  if (!camera_) {
    camera_ = std::make_unique<CameraActivity>();
    win::Application* application = win::Application::Current();
    if (camera_->Running() && application)
      application->WatchHandle(camera_->ReportEvent(), [this] { Look(); });
  }
  Take(ProgramUsingCameraOrMicrophone({.camera = camera_.get()}));
}

void CallWatch::Take(std::optional<std::wstring> program) {
  last_look_ = GetTickCount64();
  if (program == program_) return;
  program_ = std::move(program);
  if (changed_) changed_(program_.has_value());
}

}  // namespace luvek
