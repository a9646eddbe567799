#include "themes/theme_names.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/path_names.h"

namespace luvek {
namespace {

constexpr std::uint32_t kDirectoryAttribute = 0x10;

constexpr std::size_t kMaxNameUnits = 64;
constexpr std::size_t kProposedNameUnits = 32;
constexpr char16_t kForbiddenCharacters[] = u"<>:\"/\\|?*";
constexpr char16_t kFallbackName[] = u"My theme";

bool IsForbidden(char16_t unit) {
  return unit < 0x20 ||
         std::u16string_view(kForbiddenCharacters).find(unit) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The text's words with forbidden characters dropped; words left empty are left out.
std::vector<std::u16string> CleanWords(const std::u16string& text) {
  std::vector<std::u16string> words(1);
  for (char16_t unit : text) {
    if (unit == u' ' || unit == u'\n') {
      if (!words.back().empty()) words.emplace_back();
    } else if (!IsForbidden(unit)) {
      words.back() += unit;
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// The first `units` units of the word, without half of a surrogate pair at the cut.
std::u16string CutWord(const std::u16string& word, std::size_t units) {
  if (word.size() <= units) return word;
  return word.substr(0, IsHighSurrogate(word[units - 1]) ? units - 1 : units);
}

}  // namespace

std::u16string AppDataDirUnder(const std::u16string& common_app_data) {
  return common_app_data + u"Luvek\\";
}

std::u16string ThemesDirUnder(const std::u16string& common_app_data) {
  return AppDataDirUnder(common_app_data) + u"Themes\\";
}

std::u16string ThemeIdFromFileName(std::u16string_view name) {
  const std::u16string_view extension = kThemeExtension;
  std::u16string id;
  id.reserve(name.size());
  std::size_t from = 0;
  for (std::size_t found = name.find(extension); found != std::u16string_view::npos;
       found = name.find(extension, from)) {
    id.append(name.substr(from, found - from));
    from = found + extension.size();
  }
  id.append(name.substr(from));
  return id;
}

std::u16string ThemeFilePathUnder(const std::u16string& themes_dir, const std::u16string& id) {
  return themes_dir + id + kThemeExtension;
}

bool IsListedThemeEntry(std::uint32_t attributes) { return attributes != kDirectoryAttribute; }

ThemeNameProblem CheckThemeName(const std::u16string& name) {
  if (name.empty()) return ThemeNameProblem::kEmpty;
  if (name.size() > kMaxNameUnits) return ThemeNameProblem::kTooLong;
  for (char16_t unit : name) {
    if (IsForbidden(unit)) return ThemeNameProblem::kForbiddenCharacter;
  }
  // "Default" is the built-in theme's entry: a file of that name could never be chosen,
  // and "default" would look like the same entry twice.
  if (SameFolderIgnoringAsciiCase(name, kDefaultThemeId) || IsReservedDeviceName(name)) {
    return ThemeNameProblem::kReservedName;
  }
  if (name.back() == u'.' || name.back() == u' ') return ThemeNameProblem::kEndsWithDotOrSpace;
  // The list shows a file's name with every ".lvkt" removed, so such a theme would be
  // listed under another name, or as "Default".
  if (name.find(kThemeExtension) != std::u16string::npos)
    return ThemeNameProblem::kHoldsThemeExtension;
  return ThemeNameProblem::kNone;
}

std::u16string ProposedThemeName(const std::u16string& text) {
  const std::vector<std::u16string> words = CleanWords(text);
  if (words.empty()) return kFallbackName;
  std::u16string name = CutWord(words[0], kProposedNameUnits);
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (name.size() + 1 + words[i].size() > kProposedNameUnits) break;
    name += u' ' + words[i];
  }
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
  return CheckThemeName(name) == ThemeNameProblem::kNone ? name : kFallbackName;
}

}  // namespace luvek
