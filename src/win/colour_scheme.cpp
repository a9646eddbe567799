#include "win/colour_scheme.h"

#include <dwmapi.h>
#include <uxtheme.h>

#include <cwchar>

namespace luvek::win {
namespace {

constexpr COLORREF kDarkFace = RGB(32, 32, 32);
constexpr COLORREF kDarkField = RGB(45, 45, 45);
constexpr COLORREF kDarkText = RGB(240, 240, 240);
// Windows 11's dark buttons; the accent a light blue that reads on the dark face.
constexpr ControlColours kDarkControls{RGB(51, 51, 51),    RGB(69, 69, 69),   RGB(40, 40, 40),
                                       RGB(110, 110, 110), RGB(96, 180, 240), RGB(128, 128, 128)};
// DWMWA_USE_IMMERSIVE_DARK_MODE, and the number Windows 10 before 20H1 took for it.
constexpr DWORD kDarkModeAttribute = 20;
constexpr DWORD kOlderDarkModeAttribute = 19;

bool HighContrastOn() {
  HIGHCONTRASTW contrast{sizeof(contrast)};
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

bool AppsAreDark() {
  DWORD light = 1;
  DWORD size = sizeof(light);
  const LSTATUS read = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return read == ERROR_SUCCESS && light == 0;
}

}  // namespace

ColourScheme CurrentColourScheme() {
  if (HighContrastOn()) return ColourScheme::kHighContrast;
  return AppsAreDark() ? ColourScheme::kDark : ColourScheme::kLight;
}

bool MayChangeColourScheme(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SYSCOLORCHANGE || message == WM_THEMECHANGED) return true;
  if (message != WM_SETTINGCHANGE) return false;
  if (wparam == SPI_SETHIGHCONTRAST) return true;
  const auto* area = reinterpret_cast<const wchar_t*>(lparam);
  return area && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

SchemeColours::SchemeColours(ColourScheme scheme) : scheme_(scheme) {
  if (scheme == ColourScheme::kDark) {
    face_ = kDarkFace;
    text_ = kDarkText;
    field_ = kDarkField;
    field_text_ = kDarkText;
    controls_ = kDarkControls;
  } else {
    face_ = GetSysColor(COLOR_BTNFACE);
    text_ = GetSysColor(COLOR_BTNTEXT);
    field_ = GetSysColor(COLOR_WINDOW);
    field_text_ = GetSysColor(COLOR_WINDOWTEXT);
    controls_ = {GetSysColor(COLOR_BTNFACE),   GetSysColor(COLOR_BTNFACE),
                 GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_WINDOWFRAME),
                 GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_GRAYTEXT)};
  }
  face_brush_.Reset(CreateSolidBrush(face_));
  field_brush_.Reset(CreateSolidBrush(field_));
}

LRESULT SchemeColours::AnswerControlColour(UINT message, HDC dc) const {
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, field ? field_text_ : text_);
  SetBkColor(dc, field ? field_ : face_);
  return reinterpret_cast<LRESULT>(field ? field_brush_.Get() : face_brush_.Get());
}

void ApplyTitleBar(HWND window, ColourScheme scheme) {
  const BOOL dark = scheme == ColourScheme::kDark;
  if (FAILED(DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof(dark)))) {
    DwmSetWindowAttribute(window, kOlderDarkModeAttribute, &dark, sizeof(dark));
  }
}

void FollowScheme(HWND control, ColourScheme scheme) {
  if (scheme == ColourScheme::kDark) {
    SetWindowTheme(control, L"", L"");
  } else {
    SetWindowTheme(control, nullptr, nullptr);
  }
}

}  // namespace luvek::win
