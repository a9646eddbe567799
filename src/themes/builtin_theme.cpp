#include "themes/builtin_theme.h"

#include <windows.h>

#include "win/png_loading.h"

namespace luvek {

void LoadBuiltInTheme(PngImage& image) {
  image = LoadPngFromResource(GetModuleHandleW(nullptr), kBuiltInThemeResource);
}

}  // namespace luvek
