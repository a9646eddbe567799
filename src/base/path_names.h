#pragma once

#include <string>

namespace luvek {

// Paths are taken apart as text, the way Windows reads them, without asking the file
// system.

// The name part of a path: the text after its last "\", "/" or ":". Windows takes
// "/" as a separator too, so a name part never reaches into another folder.
std::u16string NamePart(const std::u16string& path);
// The folder part: the text up to and including that last separator; empty for a
// bare name.
std::u16string FolderPart(const std::u16string& path);
// The extension of a path's name part, from its last "." on; empty without one.
std::u16string ExtensionOf(const std::u16string& path);
// Appends a backslash unless the text is empty or already ends in one.
std::u16string WithTrailingBackslash(std::u16string path);
// Whether Windows takes the name for a device rather than a file: CON, PRN, AUX, NUL,
// COM0-9, LPT0-9 (also with the superscript digits 1-3), CONIN$ and CONOUT$, in any
// letter case, with any extension and with spaces before it ("con .lvkt").
bool IsReservedDeviceName(const std::u16string& name);
// Whether two folders are written alike once a-z are upper-cased (nothing else is).
bool SameFolderIgnoringAsciiCase(const std::u16string& a, const std::u16string& b);

// The program's title as the tray tooltip shows it: the file name of the executable
// without its folder, cut at its first dot, every character after the first in lower
// case ("C:\Tools\LUVEK.EXE" gives "Luvek").
std::u16string ApplicationTitleFromPath(const std::u16string& executable_path);

}  // namespace luvek
