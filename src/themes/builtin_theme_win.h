#pragma once

#include "image/png_image.h"

namespace luvek {

inline constexpr wchar_t kBuiltInThemeResource[] = L"LUVK";

// Replaces the picture with the theme built into the program.
void LoadBuiltInTheme(PngImage& image);

}  // namespace luvek
