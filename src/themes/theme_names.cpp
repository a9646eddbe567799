#include "themes/theme_names.h"

namespace luvek {
namespace {

constexpr std::uint32_t kDirectoryAttribute = 0x10;

}  // namespace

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

}  // namespace luvek
