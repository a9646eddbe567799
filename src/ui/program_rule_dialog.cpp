#include "ui/program_rule_dialog.h"

#include <commctrl.h>

#include "ui/dialog_colours.h"
#include "win/application.h"
#include "win/colour_scheme.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr int kClientWidth = 310;
constexpr int kRoomBelow = 9;

const win::WindowClass& DialogClass() {
  static const win::WindowClass window_class(kProgramRuleClassName, &win::Window::Procedure);
  return window_class;
}

// The rows from top to bottom, each row's controls from left to right: the tab order.
const win::LaidOutRows& Rows() {
  constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
  static const win::LaidOutRows rows = win::LayOutRows(
      {
          {0, {{kRuleOff, WC_BUTTONW, IDS_PROGRAM_RULE_OFF, 9, 0, 292, 17, kRadio | WS_GROUP}}},
          {2, {{kRuleNotWhile, WC_BUTTONW, IDS_PROGRAM_RULE_NOT_WHILE, 9, 0, 292, 17, kRadio}}},
          {2, {{kRuleOnlyWhile, WC_BUTTONW, IDS_PROGRAM_RULE_ONLY_WHILE, 9, 0, 292, 17, kRadio}}},
          {9,
           {{kRuleProgramsLabel, WC_STATICW, IDS_PROGRAM_RULE_PROGRAMS, 9, 0, 190, 13,
             SS_LEFT | WS_GROUP}}},
          {3,
           {{kRulePrograms, WC_LISTBOXW, 0, 9, 0, 196, 100,
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
            {kRuleRemove, WC_BUTTONW, IDS_PROGRAM_RULE_REMOVE, 214, 0, 87, 25,
             BS_PUSHBUTTON | WS_TABSTOP}}},
          {9, {{kRuleAddLabel, WC_STATICW, IDS_PROGRAM_RULE_ADD_LABEL, 9, 0, 196, 13, SS_LEFT}}},
          {3,
           {{kRuleAddName, WC_COMBOBOXW, 0, 9, 2, 196, 200,
             CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
            {kRuleAdd, WC_BUTTONW, IDS_PROGRAM_RULE_ADD, 214, 0, 87, 25,
             BS_PUSHBUTTON | WS_TABSTOP}}},
          {4,
           {{kRuleHint, WC_STATICW, IDS_PROGRAM_RULE_HINT, 9, 0, 292, 39,
             SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL}}},
          {4, {{kRuleNote, WC_STATICW, 0, 9, 0, 292, 39, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL}}},
          {9,
           {{IDOK, WC_BUTTONW, IDS_PROGRAM_RULE_OK, 133, 0, 81, 25,
             BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
            {IDCANCEL, WC_BUTTONW, IDS_PROGRAM_RULE_CANCEL, 220, 0, 81, 25,
             BS_PUSHBUTTON | WS_TABSTOP}}},
      },
      9);
  return rows;
}

int KindButton(ProgramRuleKind kind) {
  switch (kind) {
    case ProgramRuleKind::kNotWhileInFront:
      return kRuleNotWhile;
    case ProgramRuleKind::kOnlyWhileInFront:
      return kRuleOnlyWhile;
    case ProgramRuleKind::kNone:
      break;
  }
  return kRuleOff;
}

// The typed name without the spaces at its ends, which no file name keeps.
std::u16string Trimmed(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return win::ToU16(text.substr(first, text.find_last_not_of(L' ') - first + 1));
}

}  // namespace

std::optional<ProgramRule> ProgramRuleDialog::Choose(HWND owner, const std::wstring& title,
                                                     const ProgramRule& rule,
                                                     const std::vector<std::wstring>& offered) {
  ProgramRuleDialog dialog(owner, title, rule, offered);
  HWND window = dialog.Handle();
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(dialog.Control(KindButton(rule.kind)));
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  MSG message{};
  while (!dialog.finished_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: its own loop must see the quit too.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner takes the keyboard back before the dialog goes, so no other window gets it.
  if (owner) {
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
  }
  dialog.DestroyHandle();
  return dialog.result_;
}

ProgramRuleDialog::ProgramRuleDialog(HWND owner, const std::wstring& title, const ProgramRule& rule,
                                     const std::vector<std::wstring>& offered)
    : dpi_(owner ? win::WindowDpi(owner) : 96),
      font_(win::CreateFormFont(dpi_)),
      colours_(win::CurrentColourScheme()),
      rule_(rule) {
  const std::wstring caption = win::Text(IDS_PROGRAM_RULE_CAPTION, {title});
  const SIZE outer =
      win::OuterSize(win::Scaled(kClientWidth, dpi_), win::Scaled(Rows().bottom + kRoomBelow, dpi_),
                     kStyle, kExStyle, dpi_);
  RECT owner_place{0, 0, outer.cx, outer.cy};
  if (owner) GetWindowRect(owner, &owner_place);
  win::WindowParams params;
  params.class_name = DialogClass().Name();
  params.caption = caption.c_str();
  params.style = kStyle;
  params.ex_style = kExStyle;
  // Over the middle of the window it belongs to.
  params.x = (owner_place.left + owner_place.right - outer.cx) / 2;
  params.y = (owner_place.top + owner_place.bottom - outer.cy) / 2;
  params.width = outer.cx;
  params.height = outer.cy;
  params.owner = owner;
  CreateHandle(params);
  CreateControls(offered);
  FitToControls(outer);
  ShowInColourScheme(Handle(), colours_);
}

// A language whose texts are longer grows the radio buttons and the labels: the dialog
// grows with them, around its middle.
void ProgramRuleDialog::FitToControls(SIZE outer) {
  const int right = win::MakeRoomInRows(Handle(), dpi_) + win::Scaled(9, dpi_);
  const int client = win::Scaled(kClientWidth, dpi_);
  if (right <= client) return;
  RECT place{};
  GetWindowRect(Handle(), &place);
  const int wider = outer.cx + right - client;
  SetWindowPos(Handle(), nullptr, place.left - (wider - outer.cx) / 2, place.top, wider, outer.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgramRuleDialog::CreateControls(const std::vector<std::wstring>& offered) {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : Rows().controls) win::CreateControl(Handle(), row, font, 0, 0, dpi_);
  win::SetChecked(Control(KindButton(rule_.kind)), true);
  HWND names = Control(kRuleAddName);
  for (const std::wstring& name : offered) win::AddComboItem(names, name);
  SendMessageW(names, CB_LIMITTEXT, kMaxProgramFileNameLength, 0);
  win::WidenToEntries(names, dpi_);
  ShowPrograms();
}

void ProgramRuleDialog::ShowPrograms() {
  HWND list = Control(kRulePrograms);
  const int selected = win::ListSelection(list);
  win::ClearListBox(list);
  for (const std::u16string& program : rule_.programs) win::AddListItem(list, win::ToWide(program));
  const int count = win::ListItemCount(list);
  win::SetListSelection(list, count == 0 ? -1 : std::min(std::max(selected, 0), count - 1));
  EnableWindow(Control(kRuleRemove), count > 0);
  EnableWindow(Control(kRuleAdd), rule_.programs.size() < kMaxRulePrograms);
}

void ProgramRuleDialog::Note(const std::wstring& text) {
  SetWindowTextW(Control(kRuleNote), text.c_str());
  if (!text.empty()) MessageBeep(MB_ICONWARNING);
}

bool ProgramRuleDialog::AddTyped() {
  HWND field = Control(kRuleAddName);
  const std::u16string name = Trimmed(win::ControlText(field));
  if (!IsProgramFileName(name)) {
    Note(win::Text(IDS_PROGRAM_RULE_NOT_A_NAME, {win::ToWide(name)}));
    return false;
  }
  if (ListsProgram(rule_.programs, name)) {
    Note(win::Text(IDS_PROGRAM_RULE_LISTED, {win::ToWide(name)}));
    return false;
  }
  if (rule_.programs.size() >= kMaxRulePrograms) {
    Note(win::Text(IDS_PROGRAM_RULE_FULL, {std::to_wstring(kMaxRulePrograms)}));
    return false;
  }
  rule_.programs.push_back(name);
  Note(L"");
  SetWindowTextW(field, L"");
  ShowPrograms();
  win::SetListSelection(Control(kRulePrograms), static_cast<int>(rule_.programs.size()) - 1);
  return true;
}

void ProgramRuleDialog::RemoveSelected() {
  const int selected = win::ListSelection(Control(kRulePrograms));
  if (selected < 0 || static_cast<std::size_t>(selected) >= rule_.programs.size()) return;
  rule_.programs.erase(rule_.programs.begin() + selected);
  Note(L"");
  ShowPrograms();
  // The keyboard stays in the list, or goes to the field once it is empty.
  SetFocus(Control(rule_.programs.empty() ? kRuleAddName : kRulePrograms));
}

ProgramRuleKind ProgramRuleDialog::ChosenKind() const {
  if (win::IsChecked(Control(kRuleNotWhile))) return ProgramRuleKind::kNotWhileInFront;
  if (win::IsChecked(Control(kRuleOnlyWhile))) return ProgramRuleKind::kOnlyWhileInFront;
  return ProgramRuleKind::kNone;
}

// A name left in the field is one the user meant to add; one refused keeps the dialog
// open, with the note saying why.
void ProgramRuleDialog::Finish(bool ok) {
  if (ok && !Trimmed(win::ControlText(Control(kRuleAddName))).empty() && !AddTyped()) {
    SetFocus(Control(kRuleAddName));
    return;
  }
  if (ok) {
    rule_.kind = ChosenKind();
    result_ = rule_;
  }
  finished_ = true;
}

LRESULT ProgramRuleDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      if (id == IDOK || id == IDCANCEL) {
        Finish(id == IDOK);
      } else if (id == kRuleAdd && code == BN_CLICKED) {
        if (AddTyped()) SetFocus(Control(kRuleAddName));
      } else if (id == kRuleRemove && code == BN_CLICKED) {
        RemoveSelected();
      }
      return 0;
    }
    case WM_CLOSE:
      Finish(false);
      return 0;
    case WM_CTLCOLORSTATIC:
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
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek
