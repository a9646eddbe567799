#include "win/registry_key.h"

#include <cstring>
#include <iterator>
#include <limits>

#include "win/error.h"
#include "win/texts.h"

namespace luvek::win {
namespace {

// Text of any length, unexpanded; other types are never taken as text.
bool IsText(DWORD type, DWORD) { return type == REG_SZ || type == REG_EXPAND_SZ; }
bool IsDword(DWORD type, DWORD size) { return type == REG_DWORD && size == sizeof(DWORD); }
bool IsMultiText(DWORD type, DWORD) { return type == REG_MULTI_SZ; }
bool IsQword(DWORD type, DWORD size) { return type == REG_QWORD && size == sizeof(std::uint64_t); }

}  // namespace

bool RegistryKey::OpenKey(const std::wstring& path, bool create) {
  key_.Reset();
  LSTATUS status;
  if (create) {
    DWORD disposition = 0;
    status = RegCreateKeyExW(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, key_.Put(), &disposition);
  } else {
    status = RegOpenKeyExW(root_, path.c_str(), 0, KEY_ALL_ACCESS, key_.Put());
  }
  // A failed call may leave anything in the out-parameter; it must not be closed later.
  if (status != ERROR_SUCCESS) key_.Release();
  return status == ERROR_SUCCESS;
}

bool RegistryKey::OpenKeyToRead(const std::wstring& path) {
  key_.Reset();
  if (RegOpenKeyExW(root_, path.c_str(), 0, KEY_READ, key_.Put()) == ERROR_SUCCESS) return true;
  key_.Release();
  return false;
}

std::optional<std::uint64_t> RegistryKey::ReadQword(const std::wstring& name) const {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadValue(name, &IsQword, type, data)) return std::nullopt;
  std::uint64_t value = 0;
  std::memcpy(&value, data.data(), sizeof(value));
  return value;
}

bool RegistryKey::ValueExists(const std::wstring& name) const {
  return key_ && RegQueryValueExW(key_.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                     ERROR_SUCCESS;
}

bool RegistryKey::ReadValue(const std::wstring& name, bool (*wanted)(DWORD type, DWORD size),
                            DWORD& type, std::vector<BYTE>& data) const {
  if (!key_) return false;
  // Ask for the size first rather than guessing a buffer: a value may be any length.
  DWORD size = 0;
  if (RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      !wanted(type, size)) {
    return false;
  }
  // Someone else may change the value between the two calls; then the read reports
  // the size it has now and we try again with that. The buffer is never empty, so a
  // value that grew from nothing also comes back as ERROR_MORE_DATA.
  for (;;) {
    data.resize(size ? size : 1);
    DWORD got = static_cast<DWORD>(data.size());
    const LSTATUS status =
        RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type, data.data(), &got);
    if (status == ERROR_MORE_DATA) {
      size = got;
      continue;
    }
    if (status != ERROR_SUCCESS) return false;
    data.resize(got);
    return wanted(type, got);
  }
}

std::wstring RegistryKey::ReadString(const std::wstring& name, const std::wstring& fallback) const {
  return ReadText(name).value_or(fallback);
}

std::optional<std::wstring> RegistryKey::ReadText(const std::wstring& name) const {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!ReadValue(name, IsText, type, data)) return std::nullopt;
  // Stored text need not end in a NUL nor have an even byte count: take the whole
  // units there are and stop at the first NUL.
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  const std::size_t end = text.find(L'\0');
  if (end != std::wstring::npos) text.resize(end);
  return text;
}

bool RegistryKey::ReadBool(const std::wstring& name, bool fallback) const {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!ReadValue(name, IsDword, type, data)) return fallback;
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof(value));
  return value != 0;
}

std::optional<std::wstring> RegistryKey::ReadMultiString(const std::wstring& name) const {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!ReadValue(name, IsMultiText, type, data)) return std::nullopt;
  std::wstring units(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(units.data(), data.data(), units.size() * sizeof(wchar_t));
  return units;
}

std::vector<std::wstring> RegistryKey::SubkeyNames() const {
  std::vector<std::wstring> names;
  if (!key_) return names;
  // A key name is at most 255 characters.
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(std::size(name));
    const LSTATUS status =
        RegEnumKeyExW(key_.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;  // no more, or a key that changed under us
    names.emplace_back(name, length);
  }
  return names;
}

void RegistryKey::SetValue(const std::wstring& name, DWORD type, const void* data,
                           std::size_t size) {
  if (!key_ || size > std::numeric_limits<DWORD>::max() ||
      RegSetValueExW(key_.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data),
                     static_cast<DWORD>(size)) != ERROR_SUCCESS) {
    throw Error(Text(IDS_VALUE_NOT_SAVED, {name}));
  }
}

void RegistryKey::WriteString(const std::wstring& name, const std::wstring& value) {
  // c_str() always ends in a NUL, so an empty text is stored as that NUL alone.
  SetValue(name, REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t));
}

void RegistryKey::WriteBool(const std::wstring& name, bool value) {
  const DWORD number = value ? 1 : 0;
  SetValue(name, REG_DWORD, &number, sizeof(number));
}

void RegistryKey::WriteMultiString(const std::wstring& name, const std::wstring& data) {
  SetValue(name, REG_MULTI_SZ, data.data(), data.size() * sizeof(wchar_t));
}

void RegistryKey::DeleteValue(const std::wstring& name) {
  if (key_) RegDeleteValueW(key_.Get(), name.c_str());
}

bool RegistryKey::DeleteSubkeyTree(const std::wstring& name) {
  return key_ && !name.empty() && RegDeleteTreeW(key_.Get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace luvek::win
