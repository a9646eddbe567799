#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace luvek::win {

// News of changes below a key of HKEY_CURRENT_USER, its subkeys and values included:
// an event the registry signals once per arming. While the key does not exist, the
// nearest of its parents that does is watched instead, so that a key made later (by a
// program's first use of something) is noticed; each Rearm looks for the key again.
class RegistryWatch {
 public:
  explicit RegistryWatch(std::wstring path);
  RegistryWatch(const RegistryWatch&) = delete;
  RegistryWatch& operator=(const RegistryWatch&) = delete;

  // Signalled at the next change after the last arming; null when no event could be made.
  HANDLE Event() const { return event_.Get(); }
  // Asks for the next change; call it after each signal, before reading the key.
  void Rearm();
  // The path watched now: the key's own, or a parent's while it is missing; empty when
  // nothing could be watched.
  const std::wstring& WatchedPath() const { return watched_path_; }

 private:
  std::wstring path_;
  std::wstring watched_path_;
  RegKey key_;
  KernelHandle event_;
};

}  // namespace luvek::win
