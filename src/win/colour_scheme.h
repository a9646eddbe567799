#pragma once

#include <windows.h>

#include "win/handles.h"

namespace luvek::win {

// The colours Windows asks of the program's windows.
enum class ColourScheme {
  kLight,
  kDark,          // the user's app mode is dark
  kHighContrast,  // high contrast is on: the system's colours alone; it wins over dark
};

// The scheme now: high contrast when it is on (SPI_GETHIGHCONTRAST), else dark when the
// personalisation value AppsUseLightTheme is 0 (what Win32 programs read; Windows
// documents the mode through UISettings), else light.
ColourScheme CurrentColourScheme();

// Whether a message the system broadcast may mean another scheme: a change of the app
// mode (WM_SETTINGCHANGE "ImmersiveColorSet"), of high contrast, or of the system's
// colours.
bool MayChangeColourScheme(UINT message, WPARAM wparam, LPARAM lparam);

// What the program draws itself in the dark scheme: push buttons (also the tabs that
// are not chosen), as they are, under the pointer and pressed; the lines around them;
// the default button's border; dimmed text.
struct ControlColours {
  COLORREF button, button_hot, button_pressed, border, accent, disabled_text;
};

// A window's colours in its scheme: its face (the background of its pages and labels)
// and its fields (edit fields, lists), each with its text.
class SchemeColours {
 public:
  explicit SchemeColours(ColourScheme scheme = ColourScheme::kLight);
  ColourScheme Scheme() const { return scheme_; }
  COLORREF Face() const { return face_; }
  COLORREF Text() const { return text_; }
  HBRUSH FaceBrush() const { return static_cast<HBRUSH>(face_brush_.Get()); }
  const ControlColours& Controls() const { return controls_; }
  // The answer to WM_CTLCOLORSTATIC, ...BTN, ...EDIT, ...LISTBOX and ...DLG: the DC's
  // colours set, and the brush to fill with.
  LRESULT AnswerControlColour(UINT message, HDC dc) const;

 private:
  ColourScheme scheme_;
  COLORREF face_, text_, field_, field_text_;
  ControlColours controls_;
  GdiObject face_brush_;
  GdiObject field_brush_;
};

// Gives `window` the title bar of its scheme: dark in the dark scheme (the immersive
// dark mode attribute, under the number Windows 11 documents and the one older Windows
// 10 took); a system without it keeps the light one.
void ApplyTitleBar(HWND window, ColourScheme scheme);

// Check boxes and radio buttons draw their text in their visual style's colour whatever
// the window says: in the dark scheme they are drawn the classic way, which takes the
// window's colours, and in the others as their style draws them.
void FollowScheme(HWND control, ColourScheme scheme);

}  // namespace luvek::win
