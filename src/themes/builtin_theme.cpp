#include "themes/builtin_theme.h"

#include <windows.h>

#include "overlay/png_image_win.h"

namespace luvek {

void LoadBuiltInTheme(PngImage& image) {
  image = LoadPngFromResource(GetModuleHandleW(nullptr), kBuiltInThemeResource);
}

}  // namespace luvek
