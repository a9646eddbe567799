#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace luvek {

// Deals with "-itheme PATH" and the other argument lists before anything else starts.
// True: the process must end now (an installation was attempted, or the arguments
// call for a silent end). False: start normally, also after an error box.
bool HandleCommandLine();

// True when the file begins with the eight bytes of the PNG signature. The file is
// opened beside other readers but no writer; one that cannot be opened gives false.
bool HasPngSignature(const std::wstring& path);

// Copies the file; with `overwrite` false an existing target is kept. True when the
// copy was made.
bool CopyThemeFile(const std::wstring& source, const std::wstring& target, bool overwrite);

// Writes a theme file made by the program in the same way: whole, or not at all.
bool WriteThemeFile(const std::vector<std::uint8_t>& bytes, const std::wstring& target,
                    bool overwrite);

// Copies an accepted theme file into the themes folder under its own name, asking
// before it replaces one, and tells the user the outcome. True when installed.
bool InstallTheme(const std::wstring& path);

}  // namespace luvek
