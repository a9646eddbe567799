#include "win/wic_decoder.h"

#include <windows.h>
#include <wincodec.h>

#include <limits>

#include "win/com.h"
#include "win/error.h"
#include "win/texts.h"

namespace luvek::win {
namespace {

struct LayoutOfFormat {
  const GUID* format;
  PixelLayout layout;
  unsigned bits_per_pixel;
};

// The layouts the PNG decoder delivers; anything else is converted to 32-bit BGRA.
const LayoutOfFormat kLayouts[] = {
    {&GUID_WICPixelFormatBlackWhite, PixelLayout::kBlackWhite, 1},
    {&GUID_WICPixelFormat2bppGray, PixelLayout::kGray2, 2},
    {&GUID_WICPixelFormat4bppGray, PixelLayout::kGray4, 4},
    {&GUID_WICPixelFormat8bppGray, PixelLayout::kGray8, 8},
    {&GUID_WICPixelFormat16bppGray, PixelLayout::kGray16, 16},
    {&GUID_WICPixelFormat1bppIndexed, PixelLayout::kIndexed1, 1},
    {&GUID_WICPixelFormat2bppIndexed, PixelLayout::kIndexed2, 2},
    {&GUID_WICPixelFormat4bppIndexed, PixelLayout::kIndexed4, 4},
    {&GUID_WICPixelFormat8bppIndexed, PixelLayout::kIndexed8, 8},
    {&GUID_WICPixelFormat24bppBGR, PixelLayout::kBgr24, 24},
    {&GUID_WICPixelFormat48bppRGB, PixelLayout::kRgb48, 48},
    {&GUID_WICPixelFormat32bppBGRA, PixelLayout::kBgra32, 32},
    {&GUID_WICPixelFormat64bppRGBA, PixelLayout::kRgba64, 64},
};

void Check(HRESULT hr, const wchar_t* what) {
  if (FAILED(hr)) ThrowHresult(Text(IDS_CANNOT_DECODE, {what}), hr);
}

bool IsIndexed(PixelLayout layout) {
  return layout == PixelLayout::kIndexed1 || layout == PixelLayout::kIndexed2 ||
         layout == PixelLayout::kIndexed4 || layout == PixelLayout::kIndexed8;
}

std::vector<std::uint32_t> ReadPalette(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
  ComPtr<IWICPalette> palette;
  Check(factory->CreatePalette(palette.Put()), L"palette");
  Check(frame->CopyPalette(palette.Get()), L"palette");
  UINT count = 0;
  Check(palette->GetColorCount(&count), L"palette");
  std::vector<std::uint32_t> colours(count);
  if (count) Check(palette->GetColors(count, colours.data(), &count), L"palette");
  colours.resize(count);
  return colours;
}

RawPixels CopyRows(IWICBitmapSource* source, PixelLayout layout, unsigned bits_per_pixel) {
  RawPixels raw;
  raw.layout = layout;
  Check(source->GetSize(&raw.width, &raw.height), L"size");
  const std::uint64_t stride = (static_cast<std::uint64_t>(raw.width) * bits_per_pixel + 7) / 8;
  const std::uint64_t total = stride * raw.height;
  if (stride > std::numeric_limits<UINT>::max() || total > std::numeric_limits<UINT>::max()) {
    throw Error(Text(IDS_PICTURE_TOO_LARGE));
  }
  raw.stride = static_cast<std::size_t>(stride);
  raw.bytes.resize(static_cast<std::size_t>(total));
  if (total) {
    Check(source->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(total),
                             raw.bytes.data()),
          L"pixels");
  }
  return raw;
}

ComPtr<IWICImagingFactory> CreateFactory() {
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Put())),
        L"imaging component");
  return factory;
}

}  // namespace

RawPixels DecodeWithWic(std::span<const std::uint8_t> encoded) {
  if (encoded.size() > std::numeric_limits<DWORD>::max()) throw Error(Text(IDS_PICTURE_TOO_LARGE));
  ComPtr<IWICImagingFactory> factory = CreateFactory();
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.Put()), L"stream");
  // The stream only reads the buffer, whatever its signature says.
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(encoded.data()),
                                     static_cast<DWORD>(encoded.size())),
        L"stream");
  ComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                         decoder.Put()),
        L"format");
  ComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Put()), L"frame");
  WICPixelFormatGUID format{};
  Check(frame->GetPixelFormat(&format), L"pixel format");

  for (const auto& known : kLayouts) {
    if (format != *known.format) continue;
    RawPixels raw = CopyRows(frame.Get(), known.layout, known.bits_per_pixel);
    if (IsIndexed(known.layout)) raw.palette = ReadPalette(factory.Get(), frame.Get());
    return raw;
  }
  ComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.Put()), L"conversion");
  Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        L"conversion");
  return CopyRows(converter.Get(), PixelLayout::kBgra32, 32);
}

}  // namespace luvek::win
