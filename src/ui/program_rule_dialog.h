#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "reminding/program_rule.h"
#include "win/colour_scheme.h"
#include "win/handles.h"
#include "win/window.h"

namespace luvek {

// The dialog's window class, also used by tests to find it.
inline constexpr wchar_t kProgramRuleClassName[] = L"TLuvekProgramRuleUI";

// Control identifiers of the dialog, also used by tests; OK and Cancel are IDOK and
// IDCANCEL.
enum ProgramRuleControl : int {
  kRuleOff = 100,
  kRuleNotWhile,
  kRuleOnlyWhile,
  kRuleProgramsLabel,
  kRulePrograms,
  kRuleRemove,
  kRuleAddLabel,
  kRuleAddName,
  kRuleAdd,
  kRuleHint,
  kRuleNote,
};

// A reminder's rule for the program in front, as a small modal dialog over `owner`:
// off, "Not while these programs are in front" or "Only while these programs are in
// front"; the programs chosen (at most kMaxRulePrograms), added from a drop-down of the
// programs with a window on the screen now or typed as a file name, and removed. A name
// that is no file name, one already listed or one past the limit is refused with a note
// beside the field. OK (a name still in the field is added first) reports the rule;
// Cancel, Esc or the close box report none. Keyboard and screen readers work as in any
// dialog; the colours follow the system's scheme as the other windows' do.
class ProgramRuleDialog : public win::Window {
 public:
  // Runs the dialog until the user closes it: the rule chosen, none for Cancel. `title`
  // names the reminder in the caption; `offered` are the drop-down's entries.
  static std::optional<ProgramRule> Choose(HWND owner, const std::wstring& title,
                                           const ProgramRule& rule,
                                           const std::vector<std::wstring>& offered);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  ProgramRuleDialog(HWND owner, const std::wstring& title, const ProgramRule& rule,
                    const std::vector<std::wstring>& offered);
  HWND Control(int id) const { return GetDlgItem(Handle(), id); }
  void CreateControls(const std::vector<std::wstring>& offered);
  void FitToControls(SIZE outer);
  void ShowPrograms();
  // Adds the name in the field; false, with the note saying why, when it is refused.
  bool AddTyped();
  void RemoveSelected();
  void Note(const std::wstring& text);
  ProgramRuleKind ChosenKind() const;
  void Finish(bool ok);

  UINT dpi_ = 96;
  win::GdiObject font_;
  win::SchemeColours colours_;
  ProgramRule rule_;
  bool finished_ = false;
  std::optional<ProgramRule> result_;
};

}  // namespace luvek
