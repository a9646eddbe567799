#include "win/error.h"

#include <cstdio>

#include "win/texts.h"

namespace luvek::win {
namespace {

std::wstring SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

void ThrowSystemError(const std::wstring& what, DWORD code) {
  std::wstring detail = SystemMessage(code);
  if (detail.empty()) detail = Text(IDS_SYSTEM_ERROR, {std::to_wstring(code)});
  throw Error(what + L": " + detail);
}

void ThrowHresult(const std::wstring& what, HRESULT hr) {
  wchar_t code[16];
  swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  std::wstring detail = SystemMessage(static_cast<DWORD>(hr));
  throw Error(what + L" (" + code + L")" + (detail.empty() ? L"" : L": " + detail));
}

std::wstring DescribeException(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Error*>(&e)) return own->Message();
  // Messages of the standard library are plain ASCII.
  const char* text = e.what();
  return std::wstring(text, text + strlen(text));
}

}  // namespace luvek::win
