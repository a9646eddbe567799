#include "win/shell.h"

#include <windows.h>
#include <shellapi.h>

namespace luvek::win {

void OpenInShell(const std::wstring& target) {
  ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace luvek::win
