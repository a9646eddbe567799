#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace luvek::win {

// An error raised by our own code, carrying the text the user sees in the error box.
class Error : public std::exception {
 public:
  explicit Error(std::wstring message) : message_(std::move(message)) {}
  const wchar_t* Message() const { return message_.c_str(); }
  const char* what() const noexcept override { return "luvek::win::Error"; }

 private:
  std::wstring message_;
};

// Raises Error with the text and the system's description of `code`.
[[noreturn]] void ThrowSystemError(const std::wstring& what, DWORD code);
[[noreturn]] void ThrowHresult(const std::wstring& what, HRESULT hr);

// The message of any exception, for the error box.
std::wstring DescribeException(const std::exception& e);

}  // namespace luvek::win
