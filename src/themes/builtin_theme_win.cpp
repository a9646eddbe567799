#include "themes/builtin_theme_win.h"

#include <windows.h>

#include "win/png_loading.h"

namespace luvek {

void LoadBuiltInTheme(PngImage& image) {
  image = LoadPngFromResource(GetModuleHandleW(nullptr), kBuiltInThemeResource);
}

}  // namespace luvek
