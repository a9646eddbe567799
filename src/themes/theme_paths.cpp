/*
 * Appends fixed folder names without checking the base: "D:\Data\" gives "D:\Data\Luvek\", then
 * "D:\Data\Luvek\Themes\".
 */
#include "themes/theme_paths.h"

namespace luvek {

std::u16string AppDataDirUnder(const std::u16string& common_app_data) {
  return common_app_data + u"Luvek\\";
}

std::u16string ThemesDirUnder(const std::u16string& common_app_data) {
  return AppDataDirUnder(common_app_data) + u"Themes\\";
}

}  // namespace luvek
