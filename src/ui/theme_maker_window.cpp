#include "ui/theme_maker_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>

#include <algorithm>
#include <exception>
#include <new>

#include "themes/text_direction.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_dpi.h"
#include "win/accessible.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr int kClientWidth = 460;
constexpr int kClientHeight = 342;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kMinSize = 6;
constexpr int kMaxSize = 400;
constexpr int kMaxOutline = 20;
// The preview is drawn once typing or spinning pauses this long, not at every step: a
// large text takes a good part of a second to draw.
constexpr UINT_PTR kPreviewTimer = 1;
constexpr UINT kPreviewDelayMs = 150;

// Rows in tab order: the dialog keys follow the order of creation.
const win::ControlSpec kControls[] = {
    {kMakerTextLabel, WC_STATICW, IDS_MAKER_TEXT_LABEL, 9, 9, 100, 13, SS_LEFT},
    {kMakerText, WC_EDITW, 0, 9, 24, 250, 70,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {kMakerFontLabel, WC_STATICW, IDS_MAKER_FONT_LABEL, 270, 9, 100, 13, SS_LEFT},
    {kMakerFont, WC_COMBOBOXW, 0, 270, 24, 181, 240, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {kMakerSizeLabel, WC_STATICW, IDS_MAKER_SIZE_LABEL, 270, 56, 28, 13, SS_LEFT},
    {kMakerSize, WC_EDITW, 0, 300, 52, 48, 21, ES_NUMBER | WS_BORDER | WS_TABSTOP},
    {kMakerBold, WC_BUTTONW, IDS_MAKER_BOLD, 356, 52, 45, 21, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kMakerItalic, WC_BUTTONW, IDS_MAKER_ITALIC, 403, 52, 50, 21, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kMakerTextColour, WC_BUTTONW, IDS_MAKER_TEXT_COLOUR, 270, 80, 110, 23,
     BS_PUSHBUTTON | WS_TABSTOP},
    {kMakerTextSwatch, WC_STATICW, 0, 386, 82, 24, 19, SS_LEFT | WS_BORDER},
    {kMakerOutlineColour, WC_BUTTONW, IDS_MAKER_OUTLINE_COLOUR, 270, 108, 110, 23,
     BS_PUSHBUTTON | WS_TABSTOP},
    {kMakerOutlineSwatch, WC_STATICW, 0, 386, 110, 24, 19, SS_LEFT | WS_BORDER},
    {kMakerOutlineLabel, WC_STATICW, IDS_MAKER_OUTLINE_WIDTH_LABEL, 9, 104, 78, 13, SS_LEFT},
    {kMakerOutlineWidth, WC_EDITW, 0, 90, 100, 48, 21, ES_NUMBER | WS_BORDER | WS_TABSTOP},
    {kMakerShadow, WC_BUTTONW, IDS_MAKER_SHADOW, 150, 100, 100, 21, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kMakerAlignLabel, WC_STATICW, IDS_MAKER_ALIGN_LABEL, 9, 132, 78, 13, SS_LEFT},
    {kMakerAlign, WC_COMBOBOXW, 0, 90, 128, 90, 100, CBS_DROPDOWNLIST | WS_TABSTOP},
    {kMakerNameLabel, WC_STATICW, IDS_MAKER_NAME_LABEL, 9, 160, 78, 13, SS_LEFT},
    {kMakerName, WC_EDITW, 0, 90, 156, 250, 21, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {kMakerSave, WC_BUTTONW, IDS_MAKER_SAVE, 295, 310, 75, 25, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kMakerCancel, WC_BUTTONW, IDS_MAKER_CANCEL, 376, 310, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
};

constexpr UINT kAlignments[] = {IDS_ALIGN_LEFT, IDS_ALIGN_CENTRE, IDS_ALIGN_RIGHT};

// The fonts offered to a new theme, the first one installed.
constexpr const wchar_t* kPreferredFonts[] = {L"Segoe UI", L"DejaVu Sans", L"Arial", L"Tahoma"};

const win::WindowClass& MakerClass() {
  static const win::WindowClass window_class(kThemeMakerClassName, &win::Window::Procedure,
                                             LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
  return window_class;
}

COLORREF ToColorref(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::uint32_t FromColorref(COLORREF colour) {
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The edit control keeps lines as CR LF; a recipe keeps LF alone, and no other control
// character: a Tab typed into the text (the multi-line field takes it) becomes a space.
std::u16string RecipeText(const std::wstring& text) {
  std::u16string out;
  for (wchar_t c : text) {
    if (c == L'\t') c = L' ';
    if (c == L'\n' || c >= 0x20) out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

std::wstring WithCarriageReturns(const std::u16string& text) {
  std::wstring out;
  for (char16_t c : text) {
    if (c == u'\n') out.push_back(L'\r');
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

}  // namespace

ThemeMakerWindow::ThemeMakerWindow(ThemeMakerEvents& events)
    : events_(events), font_(win::CreateFormFont()) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  win::WindowParams params;
  params.class_name = MakerClass().Name();
  const std::wstring caption = win::Text(IDS_MAKER_CAPTION);
  params.caption = caption.c_str();
  params.style = kStyle;
  params.width = outer.right - outer.left;
  params.height = outer.bottom - outer.top;
  params.owner = win::Application::Current()->Handle();
  CreateHandle(params);
  CreateControls();
  FollowColourScheme();
  const SIZE laid_out = Relayout()(dpi_);
  SetWindowPos(Handle(), nullptr, 0, 0, laid_out.cx, laid_out.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FinishDialogWindow(Handle(), dpi_, Relayout());
}

SIZE ThemeMakerWindow::OuterSizeFor(UINT dpi) const {
  const int width = client_width_
                        ? MulDiv(client_width_, static_cast<int>(dpi), static_cast<int>(dpi_))
                        : win::Scaled(kClientWidth, dpi);
  return win::OuterSize(width, win::Scaled(kClientHeight, dpi), kStyle, 0, dpi);
}

RelayoutForDpi ThemeMakerWindow::Relayout() {
  return [this](UINT dpi) {
    Layout(dpi);
    return OuterSizeFor(dpi);
  };
}

void ThemeMakerWindow::Layout(UINT dpi) {
  dpi_ = dpi;
  win::GdiObject font = win::CreateFormFont(dpi);
  const auto hfont = static_cast<HFONT>(font.Get());
  for (const auto& row : kControls) win::PlaceControl(Control(row.id), row, hfont, dpi);
  // A spin box places itself beside its field when told the field again.
  SendMessageW(Control(kMakerSizeSpin), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(kMakerSize)),
               0);
  SendMessageW(Control(kMakerOutlineSpin), UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(Control(kMakerOutlineWidth)), 0);
  // A longer text than English grows its control and moves what it would cover; the
  // window grows to hold them, and the preview with it.
  client_width_ =
      std::max(win::Scaled(kClientWidth, dpi),
               win::MakeRoomInRows(Handle(), dpi, preview_.Handle()) + win::Scaled(9, dpi));
  SetWindowPos(preview_.Handle(), nullptr, win::Scaled(9, dpi), win::Scaled(186, dpi),
               client_width_ - win::Scaled(18, dpi), win::Scaled(116, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(preview_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(hfont), TRUE);
  font_ = std::move(font);
  if (IsWindowVisible(Handle())) UpdatePreview();
}

void ThemeMakerWindow::FollowColourScheme() {
  const win::ColourScheme scheme = win::CurrentColourScheme();
  colours_ = win::SchemeColours(scheme);
  preview_.SetColourScheme(scheme);
  ShowInColourScheme(Handle(), colours_);
}

void ThemeMakerWindow::CreateControls() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kControls) win::CreateControl(Handle(), row, font);
  SetWindowLongPtrW(win::AttachSpin(Handle(), Control(kMakerSize), kMinSize, kMaxSize), GWLP_ID,
                    kMakerSizeSpin);
  SetWindowLongPtrW(win::AttachSpin(Handle(), Control(kMakerOutlineWidth), 0, kMaxOutline), GWLP_ID,
                    kMakerOutlineSpin);
  SendMessageW(Control(kMakerText), EM_SETLIMITTEXT, kMaxRecipeTextUnits, 0);
  for (UINT alignment : kAlignments) win::AddComboItem(Control(kMakerAlign), win::Text(alignment));
  try {
    for (const std::wstring& family : InstalledFontFamilies()) {
      win::AddComboItem(Control(kMakerFont), family);
    }
  } catch (const std::exception& e) {
    win::ShowErrorBox(win::DescribeException(e));
  }
  preview_.Create(Handle(), 9, 186, 442, 116, win::PictureBox::Mode::kTrueSizeOnCheckerboard);
  SetWindowLongPtrW(preview_.Handle(), GWLP_ID, kMakerPreview);
  SendMessageW(preview_.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  win::SetAccessibleName(preview_.Handle(), win::Text(IDS_MAKER_PREVIEW_NAME), ROLE_SYSTEM_GRAPHIC);
}

void ThemeMakerWindow::Open(const ThemeRecipe& recipe, const std::wstring& name,
                            const RECT& work_area) {
  ThemeRecipe shown = recipe;
  if (name.empty()) {
    // A new theme starts in a font that this machine has.
    HWND fonts = Control(kMakerFont);
    for (const wchar_t* preferred : kPreferredFonts) {
      if (SendMessageW(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(preferred)) != CB_ERR) {
        shown.font_family = win::ToU16(preferred);
        break;
      }
    }
  }
  name_edited_ = !name.empty();
  alignment_chosen_ = !name.empty();
  usual_alignment_ = shown.alignment;
  ShowRecipe(shown);
  FollowReadingOrder();
  filling_ = true;
  SetWindowTextW(Control(kMakerName),
                 name.empty() ? win::ToWide(ProposedThemeName(shown.text)).c_str() : name.c_str());
  filling_ = false;
  UpdatePreview();

  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  CentreForWorkArea(Handle(), work_area, dpi_, Relayout());
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  HWND text = Control(kMakerText);
  SetFocus(text);
  SendMessageW(text, EM_SETSEL, 0, -1);
}

void ThemeMakerWindow::Close() {
  KillTimer(Handle(), kPreviewTimer);
  preview_due_ = false;
  ShowWindow(Handle(), SW_HIDE);
  events_.OnMakerClosed();
}

void ThemeMakerWindow::ShowRecipe(const ThemeRecipe& recipe) {
  filling_ = true;
  SetWindowTextW(Control(kMakerText), WithCarriageReturns(recipe.text).c_str());
  HWND fonts = Control(kMakerFont);
  const std::wstring family = win::ToWide(recipe.font_family);
  LRESULT index = SendMessageW(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(family.c_str()));
  // A theme made on another machine keeps its font's name, installed here or not.
  if (index == CB_ERR)
    index = SendMessageW(fonts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.c_str()));
  win::SetComboSelection(fonts, static_cast<int>(index));
  SetDlgItemInt(Handle(), kMakerSize, static_cast<UINT>(recipe.size_points), FALSE);
  win::SetChecked(Control(kMakerBold), recipe.bold);
  win::SetChecked(Control(kMakerItalic), recipe.italic);
  text_colour_ = recipe.text_colour;
  outline_colour_ = recipe.outline_colour;
  SetDlgItemInt(Handle(), kMakerOutlineWidth, static_cast<UINT>(recipe.outline_width), FALSE);
  win::SetChecked(Control(kMakerShadow), recipe.shadow);
  win::SetComboSelection(Control(kMakerAlign), static_cast<int>(recipe.alignment));
  InvalidateRect(Control(kMakerTextSwatch), nullptr, TRUE);
  InvalidateRect(Control(kMakerOutlineSwatch), nullptr, TRUE);
  filling_ = false;
}

ThemeRecipe ThemeMakerWindow::Recipe() const {
  ThemeRecipe recipe;
  recipe.text = RecipeText(win::ControlText(Control(kMakerText)));
  HWND fonts = Control(kMakerFont);
  const int font = win::ComboSelection(fonts);
  if (font >= 0) recipe.font_family = win::ToU16(win::ComboItemText(fonts, font));
  recipe.size_points = win::NumberIn(Control(kMakerSize), kMinSize, kMaxSize, recipe.size_points);
  recipe.bold = win::IsChecked(Control(kMakerBold));
  recipe.italic = win::IsChecked(Control(kMakerItalic));
  recipe.text_colour = text_colour_;
  recipe.outline_colour = outline_colour_;
  recipe.outline_width =
      win::NumberIn(Control(kMakerOutlineWidth), 0, kMaxOutline, recipe.outline_width);
  recipe.shadow = win::IsChecked(Control(kMakerShadow));
  const int alignment = win::ComboSelection(Control(kMakerAlign));
  if (alignment >= 0) recipe.alignment = static_cast<TextAlignment>(alignment);
  return recipe;
}

std::wstring ThemeMakerWindow::Name() const { return win::ControlText(Control(kMakerName)); }

// What keeps the text from being drawn is said in the preview itself: a box at every
// keystroke would stand between the user and the field that could mend it.
void ThemeMakerWindow::UpdatePreview() {
  KillTimer(Handle(), kPreviewTimer);
  preview_due_ = false;
  const ThemeRecipe recipe = Recipe();
  if (recipe.text.empty()) {
    preview_.Clear();
    return;
  }
  try {
    // True size: as the overlay shows it on a monitor of this window's DPI.
    const RenderedTheme rendered = RenderRecipe(recipe, win::ScaleOf(dpi_));
    if (rendered.Empty()) {
      preview_.SetMessage(win::Text(IDS_TEXT_SHOWS_NOTHING));
    } else {
      preview_.SetPicture(ToPngImage(rendered));
    }
  } catch (const std::bad_alloc&) {
    preview_.SetMessage(win::Text(IDS_MAKER_NOT_ENOUGH_MEMORY));
  } catch (const std::exception& e) {
    preview_.SetMessage(win::DescribeException(e));
  }
}

void ThemeMakerWindow::SchedulePreview() {
  SetTimer(Handle(), kPreviewTimer, kPreviewDelayMs, nullptr);
  preview_due_ = true;
}

// A new text that reads right to left is aligned to the right, where its lines start,
// until the user chooses an alignment; the recipe keeps only the alignment.
void ThemeMakerWindow::FollowReadingOrder() {
  if (alignment_chosen_) return;
  const TextAlignment alignment =
      StartsRightToLeft(Recipe().text) ? TextAlignment::kRight : usual_alignment_;
  filling_ = true;
  win::SetComboSelection(Control(kMakerAlign), static_cast<int>(alignment));
  filling_ = false;
}

void ThemeMakerWindow::OnFieldChanged() {
  if (filling_) return;
  SchedulePreview();
}

void ThemeMakerWindow::ChooseColour(std::uint32_t& colour) {
  CHOOSECOLORW choice{};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = Handle();
  choice.rgbResult = ToColorref(colour);
  choice.lpCustColors = custom_colours_;
  choice.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorW(&choice)) return;
  colour = FromColorref(choice.rgbResult);
  InvalidateRect(Control(kMakerTextSwatch), nullptr, TRUE);
  InvalidateRect(Control(kMakerOutlineSwatch), nullptr, TRUE);
  UpdatePreview();
}

void ThemeMakerWindow::Save() {
  if (events_.OnSaveTheme(Recipe(), Name())) Close();
}

void ThemeMakerWindow::OnCommand(int id, int code) {
  switch (id) {
    case kMakerSave:
      Save();
      break;
    case kMakerCancel:
      Close();
      break;
    case kMakerTextColour:
      ChooseColour(text_colour_);
      break;
    case kMakerOutlineColour:
      ChooseColour(outline_colour_);
      break;
    case kMakerBold:
    case kMakerItalic:
    case kMakerShadow:
      if (code == BN_CLICKED) OnFieldChanged();
      break;
    case kMakerAlign:
      if (code == CBN_SELCHANGE && !filling_) alignment_chosen_ = true;
      if (code == CBN_SELCHANGE) OnFieldChanged();
      break;
    case kMakerFont:
      if (code == CBN_SELCHANGE) OnFieldChanged();
      break;
    case kMakerSize:
    case kMakerOutlineWidth:
      if (code == EN_CHANGE) OnFieldChanged();
      break;
    case kMakerText:
      if (code != EN_CHANGE || filling_) break;
      if (!name_edited_) {
        filling_ = true;
        SetWindowTextW(Control(kMakerName), win::ToWide(ProposedThemeName(Recipe().text)).c_str());
        filling_ = false;
      }
      FollowReadingOrder();
      SchedulePreview();
      break;
    case kMakerName:
      if (code == EN_CHANGE && !filling_) name_edited_ = true;
      break;
  }
}

LRESULT ThemeMakerWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
      if (id == kMakerTextSwatch || id == kMakerOutlineSwatch) {
        win::GdiObject& brush = id == kMakerTextSwatch ? text_brush_ : outline_brush_;
        brush.Reset(
            CreateSolidBrush(ToColorref(id == kMakerTextSwatch ? text_colour_ : outline_colour_)));
        return reinterpret_cast<LRESULT>(brush.Get());
      }
      return colours_.AnswerControlColour(message, reinterpret_cast<HDC>(wparam));
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
      return colours_.AnswerControlColour(message, reinterpret_cast<HDC>(wparam));
    case WM_DRAWITEM:
      if (AnswerDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam), colours_)) return TRUE;
      break;
    case WM_ERASEBKGND: {
      RECT area{};
      GetClientRect(Handle(), &area);
      FillRect(reinterpret_cast<HDC>(wparam), &area, colours_.FaceBrush());
      return 1;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      if (win::MayChangeColourScheme(message, wparam, lparam)) FollowColourScheme();
      break;
    case WM_TIMER:
      if (wparam == kPreviewTimer) UpdatePreview();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case win::kGetDpiScaledSizeMessage:
      return win::AnswerDpiScaledSize(OuterSizeFor(static_cast<UINT>(wparam)), lparam);
    case WM_DPICHANGED:
      FollowDpiChange(Handle(), wparam, lparam, Relayout());
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek
