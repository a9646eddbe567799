#pragma once

#include <string>

namespace luvek::win {

// Hands a web address or a "mailto:" text to the shell, which opens it with the
// handler registered for its scheme. The outcome is the shell's business: when no
// handler is registered, the shell says so, not the program.
void OpenInShell(const std::wstring& target);

}  // namespace luvek::win
