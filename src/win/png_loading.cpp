#include "win/png_loading.h"

#include <span>

#include "image/png_check.h"
#include "win/error.h"
#include "win/files.h"
#include "win/texts.h"
#include "win/wic_decoder.h"

namespace luvek {
namespace {

void ThrowUnlessOk(const PngCheck& check, const std::wstring& origin) {
  if (!check.ok) {
    throw win::Error(win::Text(IDS_NOT_A_PNG,
                               {origin, std::wstring(check.problem.begin(), check.problem.end())}));
  }
}

}  // namespace

PngImage DecodePng(std::span<const std::uint8_t> file, const std::wstring& origin) {
  ThrowUnlessOk(CheckPngFile(file), origin);
  return PngImage::FromRaw(win::DecodeWithWic(file));
}

// The header alone decides whether the rest is worth reading: a picture over the size
// limit, or a file far larger than its picture needs, costs no more than 33 bytes. The
// whole file is checked again, since it may have changed in between.
std::vector<std::uint8_t> ReadPngFile(const std::wstring& path) {
  const PngCheck header = CheckPngHeader(win::ReadFileStart(path, kPngHeaderBytes));
  ThrowUnlessOk(header, path);
  return win::ReadWholeFile(path, MaxPngFileBytes(header.header));
}

PngImage LoadPngFromFile(const std::wstring& path) { return DecodePng(ReadPngFile(path), path); }

// A picture with words is drawn for each language: the one of the texts' language where
// the program has it.
PngImage LoadPngFromResource(HMODULE module, const wchar_t* name) {
  HRSRC info = FindResourceExW(module, RT_RCDATA, name, win::TextLanguage());
  if (!info) info = FindResourceW(module, name, RT_RCDATA);
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) win::ThrowSystemError(win::Text(IDS_RESOURCE_MISSING, {name}), GetLastError());
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return DecodePng({bytes, SizeofResource(module, info)}, win::Text(IDS_THE_RESOURCE, {name}));
}

}  // namespace luvek
