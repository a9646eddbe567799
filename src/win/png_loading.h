#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/png_image.h"

namespace luvek {

// All of these throw (win::Error or DecodeError) when the picture cannot be read or is
// not a sound PNG file; the caller decides the fallback.
PngImage LoadPngFromFile(const std::wstring& path);
// The bytes of a PNG file, read only when its header allows a picture we show, and
// then decoded; `origin` names the file in the error.
std::vector<std::uint8_t> ReadPngFile(const std::wstring& path);
PngImage DecodePng(std::span<const std::uint8_t> file, const std::wstring& origin);
// An RCDATA resource of the given module (language neutral lookup).
PngImage LoadPngFromResource(HMODULE module, const wchar_t* name);

}  // namespace luvek
