/*
 * Cuts paths at their last separator and compares or recases names by fixed character ranges, so
 * no result depends on the user's locale. NameStart alone decides where the cut falls, which is
 * why FolderPart and NamePart joined give back the whole path.
 */
#include "base/path_names.h"

namespace luvek {
namespace {

constexpr char16_t kSeparators[] = u"\\/:";

std::size_t NameStart(const std::u16string& path) {
  const std::size_t last = path.find_last_of(kSeparators);
  return last == std::u16string::npos ? 0 : last + 1;
}

char16_t AsciiUpper(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

char16_t LowerCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  // Latin-1 capitals, leaving out the multiplication sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

}  // namespace

std::u16string NamePart(const std::u16string& path) { return path.substr(NameStart(path)); }

std::u16string FolderPart(const std::u16string& path) { return path.substr(0, NameStart(path)); }

// Looks only in the name part, so a dot in a folder's name is never taken: "a.b\c" has no
// extension, and "x.tar.gz" gives ".gz".
std::u16string ExtensionOf(const std::u16string& path) {
  const std::u16string name = NamePart(path);
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

std::u16string WithTrailingBackslash(std::u16string path) {
  if (!path.empty() && path.back() != u'\\') path.push_back(u'\\');
  return path;
}

bool IsReservedDeviceName(const std::u16string& name) {
  // Cut at the first dot, not the last: "con .tar.gz" becomes "con ", then "con" without its
  // space, and matches as "CON".
  std::u16string base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (char16_t& unit : base) unit = AsciiUpper(unit);
  for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
    if (base == device) return true;
  }
  // Exactly four characters, so "COM1" goes on to the digit test while "COM10" is an ordinary
  // name.
  if (base.size() != 4 || (base.compare(0, 3, u"COM") != 0 && base.compare(0, 3, u"LPT") != 0)) {
    return false;
  }
  const char16_t digit = base[3];
  return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
         digit == u'\u00B3';
}

// A trailing backslash or a "/" in place of "\" makes two folders differ here.
bool SameFolderIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::u16string ApplicationTitleFromPath(const std::u16string& executable_path) {
  std::u16string name = NamePart(executable_path);
  name = name.substr(0, name.find(u'.'));
  // Starts at 1 to leave the first character as it is: "luvek.exe" gives "luvek".
  for (std::size_t i = 1; i < name.size(); ++i) name[i] = LowerCase(name[i]);
  return name;
}

}  // namespace luvek
