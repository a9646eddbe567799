#include "win/png_encoder.h"

#include <windows.h>
#include <wincodec.h>

#include <cstring>

#include "win/com.h"
#include "win/error.h"
#include "win/texts.h"

namespace luvek::win {
namespace {

void Check(HRESULT hr, const wchar_t* what) {
  if (FAILED(hr)) ThrowHresult(Text(IDS_CANNOT_ENCODE, {what}), hr);
}

std::vector<std::uint8_t> StreamBytes(IStream* stream) {
  HGLOBAL memory = nullptr;
  Check(GetHGlobalFromStream(stream, &memory), L"stream");
  STATSTG status{};
  Check(stream->Stat(&status, STATFLAG_NONAME), L"stream");
  // Allocated before the lock, so that nothing between lock and unlock can throw.
  std::vector<std::uint8_t> result(static_cast<std::size_t>(status.cbSize.QuadPart));
  const void* data = GlobalLock(memory);
  if (!data) ThrowSystemError(Text(IDS_ENCODED_UNREADABLE), GetLastError());
  std::memcpy(result.data(), data, result.size());
  GlobalUnlock(memory);
  return result;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& bgra) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  if (width <= 0 || height <= 0 || bgra.size() != stride * static_cast<std::size_t>(height)) {
    throw Error(Text(IDS_WRONG_PIXEL_COUNT));
  }
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Put())),
        L"imaging component");
  ComPtr<IStream> memory;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, memory.Put()), L"stream");
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put()), L"encoder");
  Check(encoder->Initialize(memory.Get(), WICBitmapEncoderNoCache), L"encoder");
  ComPtr<IWICBitmapFrameEncode> frame;
  Check(encoder->CreateNewFrame(frame.Put(), nullptr), L"frame");
  Check(frame->Initialize(nullptr), L"frame");
  Check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), L"size");
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  Check(frame->SetPixelFormat(&format), L"pixel format");
  if (format != GUID_WICPixelFormat32bppBGRA) {
    throw Error(Text(IDS_CANNOT_ENCODE_ALPHA));
  }
  Check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(stride),
                           static_cast<UINT>(bgra.size()), const_cast<BYTE*>(bgra.data())),
        L"pixels");
  Check(frame->Commit(), L"frame");
  Check(encoder->Commit(), L"file");
  return StreamBytes(memory.Get());
}

}  // namespace luvek::win
