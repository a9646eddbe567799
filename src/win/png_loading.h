#pragma once

#include <windows.h>

#include <string>

#include "image/png_image.h"

namespace luvek {

// Both throw (win::Error or DecodeError) when the picture cannot be read or is not a
// sound PNG file; the caller decides the fallback.
PngImage LoadPngFromFile(const std::wstring& path);
// An RCDATA resource of the given module (language neutral lookup).
PngImage LoadPngFromResource(HMODULE module, const wchar_t* name);

}  // namespace luvek
