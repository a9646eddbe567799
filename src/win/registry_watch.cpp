#include "win/registry_watch.h"

#include <utility>

namespace luvek::win {

RegistryWatch::RegistryWatch(std::wstring path)
    : path_(std::move(path)), event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  Rearm();
}

// A notification ends with the handle it was asked on, so the key stays open between
// armings; it is opened afresh only while a parent stands in for it.
void RegistryWatch::Rearm() {
  if (!event_) return;
  if (!key_ || watched_path_ != path_) {
    key_.Reset();
    watched_path_.clear();
    for (std::wstring candidate = path_; !candidate.empty();) {
      if (RegOpenKeyExW(HKEY_CURRENT_USER, candidate.c_str(), 0, KEY_NOTIFY, key_.Put()) ==
          ERROR_SUCCESS) {
        watched_path_ = candidate;
        break;
      }
      key_.Release();
      const std::size_t cut = candidate.find_last_of(L'\\');
      candidate.resize(cut == std::wstring::npos ? 0 : cut);
    }
  }
  if (!key_) return;
  constexpr DWORD kChanges = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;
  if (RegNotifyChangeKeyValue(key_.Get(), TRUE, kChanges, event_.Get(), TRUE) != ERROR_SUCCESS) {
    key_.Reset();
    watched_path_.clear();
  }
}

}  // namespace luvek::win
