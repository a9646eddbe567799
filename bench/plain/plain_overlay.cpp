// The smallest honest program that does Luvek's job, to measure Luvek against: a tray
// icon and one layered topmost window with a 150 x 150 picture at the bottom right of the
// work area, click-through, and a message loop. No timers, no settings, no themes.
// bench/against-plain builds it on its own; it is no part of Luvek.
// Built with PLAIN_LOADED_DLLS (a wide string of DLL names, separated by spaces), it first
// loads those DLLs, to measure what loading them costs any program.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>

namespace {

constexpr int kSize = 150;
constexpr UINT kTrayMessage = WM_APP + 1;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kTrayMessage && LOWORD(lparam) == WM_RBUTTONUP) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

// A translucent disc, premultiplied, as a theme's picture would be.
HBITMAP MakePicture(HDC dc) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kSize;
  info.bmiHeader.biHeight = -kSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      const std::uint32_t alpha = dx * dx + dy * dy < (kSize / 2) * (kSize / 2) ? 160 : 0;
      const std::uint32_t grey = alpha * 200 / 255;
      pixels[y * kSize + x] = alpha << 24 | grey << 16 | grey << 8 | grey;
    }
  }
  return bitmap;
}

#ifdef PLAIN_LOADED_DLLS
void LoadDlls() {
  wchar_t names[] = PLAIN_LOADED_DLLS;
  for (wchar_t* name = names; *name;) {
    wchar_t* end = name;
    while (*end && *end != L' ') ++end;
    const bool last = *end == 0;
    *end = 0;
    LoadLibraryW(name);  // kept loaded to the end, as an import would be
    name = last ? end : end + 1;
  }
}
#else
void LoadDlls() {}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  LoadDlls();
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &Procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = L"PlainMark";
  RegisterClassW(&window_class);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  HWND window =
      CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                      L"PlainMark", L"Plain Mark", WS_POPUP, work.right - kSize,
                      work.bottom - kSize, kSize, kSize, nullptr, nullptr, instance, nullptr);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP picture = MakePicture(dc);
  HGDIOBJ previous = SelectObject(dc, picture);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  SIZE size{kSize, kSize};
  POINT source{0, 0};
  UpdateLayeredWindow(window, screen, nullptr, &size, dc, &source, 0, &blend, ULW_ALPHA);
  ShowWindow(window, SW_SHOWNOACTIVATE);

  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = window;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  icon.uCallbackMessage = kTrayMessage;
  icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpyW(icon.szTip, L"Plain");
  Shell_NotifyIconW(NIM_ADD, &icon);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Shell_NotifyIconW(NIM_DELETE, &icon);
  SelectObject(dc, previous);
  DeleteObject(picture);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyWindow(window);
  return 0;
}
