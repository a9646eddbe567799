#include "overlay/png_image_win.h"

#include <span>

#include "overlay/png_check.h"
#include "win/error.h"
#include "win/files.h"
#include "win/wic_decoder.h"

namespace luvek {
namespace {

// Far above any picture that makes sense as an overlay; it only bounds the read.
constexpr std::uint64_t kMaxPngFileBytes = 256ull << 20;

PngImage DecodePng(std::span<const std::uint8_t> file, const std::wstring& origin) {
  const PngCheck check = CheckPngFile(file);
  if (!check.ok) {
    throw win::Error(origin + L" is not a valid PNG picture: " +
                     std::wstring(check.problem.begin(), check.problem.end()));
  }
  return PngImage::FromRaw(win::DecodeWithWic(file));
}

}  // namespace

PngImage LoadPngFromFile(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, kMaxPngFileBytes);
  return DecodePng(bytes, path);
}

PngImage LoadPngFromResource(HMODULE module, const wchar_t* name) {
  HRSRC info = FindResourceW(module, name, RT_RCDATA);
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) win::ThrowSystemError(std::wstring(L"Cannot find the resource ") + name, GetLastError());
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return DecodePng({bytes, SizeofResource(module, info)}, std::wstring(L"The resource ") + name);
}

}  // namespace luvek
