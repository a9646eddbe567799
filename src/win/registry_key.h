#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/handles.h"

namespace luvek::win {

// A thin helper over one registry key at a time, below a fixed root. Reads never
// fail: a value that is missing or of the wrong kind gives the caller's default, so a
// damaged registry never stops the program. Writes that fail throw Error.
class RegistryKey {
 public:
  explicit RegistryKey(HKEY root) : root_(root) {}

  // Opens `path` below the root for all access, creating it (non-volatile) when
  // `create` is set and it is missing. Closes the key held before. False when the key
  // could be neither opened nor created; reads then give defaults and writes throw.
  bool OpenKey(const std::wstring& path, bool create);
  // Opens `path` below the root to read it only, as a key another program keeps may
  // allow no more; false when it cannot be opened.
  bool OpenKeyToRead(const std::wstring& path);
  void CloseKey() { key_.Reset(); }
  bool IsOpen() const { return static_cast<bool>(key_); }

  bool ValueExists(const std::wstring& name) const;

  // Text of a REG_SZ or REG_EXPAND_SZ value (not expanded) up to its first NUL; an
  // empty text stays empty. Any other type, or no value, gives `fallback`.
  std::wstring ReadString(const std::wstring& name, const std::wstring& fallback) const;
  // The same text; none where ReadString would give its fallback.
  std::optional<std::wstring> ReadText(const std::wstring& name) const;
  // A REG_DWORD of exactly four bytes, non-zero meaning true; anything else gives
  // `fallback`.
  bool ReadBool(const std::wstring& name, bool fallback) const;
  // A REG_QWORD of exactly eight bytes; none for anything else.
  std::optional<std::uint64_t> ReadQword(const std::wstring& name) const;
  // The whole data of a REG_MULTI_SZ value as UTF-16 units, NULs included (a trailing
  // odd byte is dropped); none for any other type or no value.
  std::optional<std::wstring> ReadMultiString(const std::wstring& name) const;
  // The names of the key's subkeys, in the order the registry lists them.
  std::vector<std::wstring> SubkeyNames() const;

  // REG_SZ with its terminating NUL; replaces the value whatever its type was.
  void WriteString(const std::wstring& name, const std::wstring& value);
  // REG_DWORD 0 or 1.
  void WriteBool(const std::wstring& name, bool value);
  // REG_MULTI_SZ with exactly these units (the caller supplies the NULs).
  void WriteMultiString(const std::wstring& name, const std::wstring& data);
  // Removing a value that is not there is not an error, so the result is not looked at.
  void DeleteValue(const std::wstring& name);
  // Removes a subkey of the open key with everything below it; false when it could not.
  bool DeleteSubkeyTree(const std::wstring& name);

 private:
  // The value's type and all its bytes, read only when `wanted` accepts the type and
  // size it has; false when there is no such value or it was not wanted.
  bool ReadValue(const std::wstring& name, bool (*wanted)(DWORD type, DWORD size), DWORD& type,
                 std::vector<BYTE>& data) const;
  void SetValue(const std::wstring& name, DWORD type, const void* data, std::size_t size);

  HKEY root_;
  RegKey key_;
};

}  // namespace luvek::win
