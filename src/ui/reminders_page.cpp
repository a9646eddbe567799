#include "ui/reminders_page.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "settings/reminder_rules.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/screen.h"
#include "win/text.h"

namespace luvek {
namespace {

// Places relative to the page, in tab order.
const win::ControlSpec kRows[] = {
    {kRemindersLabel, WC_STATICW, L"Reminders:", 9, 9, 60, 13, SS_LEFT},
    {kReminderList, WC_LISTBOXW, L"", 9, 26, 180, 124,
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {kAddReminder, WC_BUTTONW, L"Add", 197, 26, 78, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kRemoveReminder, WC_BUTTONW, L"Remove...", 197, 57, 78, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kReminderMonitorLabel, WC_STATICW, L"Monitor:", 9, 165, 44, 13, SS_LEFT},
    {kReminderMonitor, WC_COMBOBOXW, L"", 58, 161, 217, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {kReminderNameLabel, WC_STATICW, L"Name:", 9, 196, 34, 13, SS_LEFT},
    {kReminderName, WC_EDITW, L"", 49, 192, 140, 21, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {kRenameReminder, WC_BUTTONW, L"Rename", 197, 190, 78, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kReminderEnabled, WC_BUTTONW, L"Enabled", 9, 222, 150, 22, BS_AUTOCHECKBOX | WS_TABSTOP},
};

constexpr wchar_t kOffMark[] = L" (off)";

std::wstring EntryFor(const Reminder& reminder) {
  return reminder.enabled ? reminder.name : reminder.name + kOffMark;
}

std::wstring NameRule() {
  return L"A reminder's name must have 1 to " + std::to_wstring(kMaxReminderNameLength) +
         L" characters (spaces at either end do not count) and no control characters.";
}

// A device name as the user knows it: "\\.\DISPLAY2" is shown as "DISPLAY2".
std::wstring MonitorEntry(const std::u16string& device) {
  std::wstring name = win::ToWide(device);
  if (name.starts_with(L"\\\\.\\")) name.erase(0, 4);
  return name;
}

bool SameDevice(const std::u16string& a, const std::wstring& b) {
  return CompareStringOrdinal(win::ToWide(a).c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

void RemindersPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : kRows) win::CreateControl(sheet_.Handle(), row, font);
  SetReminders({}, 0);
}

void RemindersPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : kRows) win::PlaceControl(Control(row.id), row, font, dpi);
}

// Setting the list, the field and the box by message is never reported back as the
// user's doing (no LBN_SELCHANGE, no BN_CLICKED), and the field's EN_CHANGE is not
// listened to, so showing echoes nothing.
void RemindersPage::SetReminders(const std::vector<Reminder>& reminders, std::size_t selected) {
  HWND list = Control(kReminderList);
  const int top = win::ListTopIndex(list);
  win::ClearListBox(list);
  for (const Reminder& reminder : reminders) win::AddListItem(list, EntryFor(reminder));
  const bool any = !reminders.empty();
  selected = std::min(selected, any ? reminders.size() - 1 : 0);
  win::SetListTopIndex(list, top);
  win::SetListSelection(list, any ? static_cast<int>(selected) : -1);
  SetWindowTextW(Control(kReminderName), any ? reminders[selected].name.c_str() : L"");
  win::SetChecked(Control(kReminderEnabled), any && reminders[selected].enabled);
  for (int id : {kReminderName, kRenameReminder, kReminderEnabled, kReminderMonitor}) {
    EnableWindow(Control(id), any);
  }
  ShowMonitors(any ? reminders[selected].monitor : MonitorChoice{});
  EnableWindow(Control(kAddReminder), reminders.size() < static_cast<std::size_t>(kMaxReminders));
  EnableWindow(Control(kRemoveReminder), reminders.size() > 1);
}

RemindersRequest RemindersPage::OnCommand(int id, int code) {
  if (id == kAddReminder) return code == BN_CLICKED ? RemindersRequest::kAdd : RemindersRequest::kNone;
  if (!Selected()) return RemindersRequest::kNone;
  switch (id) {
    case kReminderList:
      return code == LBN_SELCHANGE ? RemindersRequest::kSelect : RemindersRequest::kNone;
    case kRemoveReminder:
      return code == BN_CLICKED ? RemindersRequest::kRemove : RemindersRequest::kNone;
    case kRenameReminder:
      if (code != BN_CLICKED) return RemindersRequest::kNone;
      if (IsValidReminderName(win::ToU16(TypedName()))) return RemindersRequest::kRename;
      win::ShowMessageBox(NameRule(), MB_OK | MB_ICONWARNING);
      return RemindersRequest::kNone;
    case kReminderEnabled:
      if (code != BN_CLICKED) return RemindersRequest::kNone;
      MarkSelected(SelectedEnabled());
      return RemindersRequest::kEnable;
    case kReminderMonitor:
      return code == CBN_SELCHANGE ? RemindersRequest::kMonitor : RemindersRequest::kNone;
  }
  return RemindersRequest::kNone;
}

std::optional<std::size_t> RemindersPage::Selected() const {
  const int selected = win::ListSelection(Control(kReminderList));
  if (selected < 0) return std::nullopt;
  return static_cast<std::size_t>(selected);
}

bool RemindersPage::SelectedEnabled() const { return win::IsChecked(Control(kReminderEnabled)); }

std::wstring RemindersPage::TypedName() const {
  const std::wstring typed = win::ControlText(Control(kReminderName));
  const std::size_t first = typed.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return typed.substr(first, typed.find_last_not_of(L' ') - first + 1);
}

MonitorChoice RemindersPage::ChosenMonitor() const {
  const auto index = static_cast<std::size_t>(SendMessageW(Control(kReminderMonitor), CB_GETCURSEL, 0, 0));
  return index < monitor_choices_.size() ? monitor_choices_[index] : MonitorChoice{};
}

// Read afresh at each showing, so a monitor plugged in meanwhile is offered.
void RemindersPage::ShowMonitors(const MonitorChoice& chosen) {
  monitor_choices_ = {MonitorChoice{MonitorKind::kPrimary, u""}, MonitorChoice{MonitorKind::kUnderCursor, u""}};
  std::vector<std::wstring> entries = {L"Primary", L"The one with the cursor"};
  bool chosen_listed = chosen.kind != MonitorKind::kNamed;
  for (const win::MonitorSummary& monitor : win::Monitors()) {
    const std::u16string device = win::ToU16(monitor.area.device);
    if (device.empty()) continue;
    const RECT& work = monitor.area.work;
    monitor_choices_.push_back({MonitorKind::kNamed, device});
    entries.push_back(MonitorEntry(device) + L" (" + std::to_wstring(work.right - work.left) + L" x " +
                      std::to_wstring(work.bottom - work.top) + L")");
    if (chosen.kind == MonitorKind::kNamed && SameDevice(chosen.device, monitor.area.device)) {
      monitor_choices_.back().device = chosen.device;
      chosen_listed = true;
    }
  }
  if (!chosen_listed) {
    monitor_choices_.push_back(chosen);
    entries.push_back(MonitorEntry(chosen.device) + L" (not connected)");
  }
  HWND list = Control(kReminderMonitor);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& entry : entries) win::AddComboItem(list, entry);
  const auto at = std::find(monitor_choices_.begin(), monitor_choices_.end(), chosen);
  SendMessageW(list, CB_SETCURSEL, at == monitor_choices_.end() ? 0 : at - monitor_choices_.begin(), 0);
}

// The box and the entry agree before the click: an enabled reminder's entry is its
// name alone, a disabled one's ends in the mark. So the mark is added to or taken off
// the end, which is exact even for a name that itself ends in " (off)".
void RemindersPage::MarkSelected(bool enabled) {
  HWND list = Control(kReminderList);
  const int index = win::ListSelection(list);
  std::wstring entry = win::ListItemText(list, index);
  const std::wstring mark = kOffMark;
  if (!enabled) {
    entry += mark;
  } else if (entry.ends_with(mark)) {
    entry.resize(entry.size() - mark.size());
  }
  win::SetListItemText(list, index, entry);
}

}  // namespace luvek
