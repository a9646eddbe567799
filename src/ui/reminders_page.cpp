#include "ui/reminders_page.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "overlay/monitors_win.h"
#include "settings/reminder_rules.h"
#include "win/application.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/screen.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The page's rows from top to bottom, each row's controls from left to right: the tab
// order. "Add" and "Remove..." stand beside the list, at its top.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows({
      {9, {{kRemindersLabel, WC_STATICW, IDS_REMINDERS_LABEL, 9, 0, 60, 13, SS_LEFT}}},
      {4,
       {{kReminderList, WC_LISTBOXW, 0, 9, 0, 176, 124,
         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {kAddReminder, WC_BUTTONW, IDS_ADD_REMINDER, 191, 0, 87, 25, BS_PUSHBUTTON | WS_TABSTOP},
        {kRemoveReminder, WC_BUTTONW, IDS_REMOVE_REMINDER, 191, 31, 87, 25,
         BS_PUSHBUTTON | WS_TABSTOP}}},
      {11,
       {{kReminderMonitorLabel, WC_STATICW, IDS_MONITOR_LABEL, 9, 4, 44, 13, SS_LEFT},
        {kReminderMonitor, WC_COMBOBOXW, 0, 58, 0, 220, 200,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
      {8,
       {{kReminderNameLabel, WC_STATICW, IDS_NAME_LABEL, 9, 6, 34, 13, SS_LEFT},
        {kReminderName, WC_EDITW, 0, 58, 2, 127, 21, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {kRenameReminder, WC_BUTTONW, IDS_RENAME_REMINDER, 191, 0, 87, 25,
         BS_PUSHBUTTON | WS_TABSTOP}}},
      {7,
       {{kReminderEnabled, WC_BUTTONW, IDS_REMINDER_ENABLED, 9, 0, 150, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP},
        {kReminderPrograms, WC_BUTTONW, IDS_PROGRAMS_BUTTON, 191, 0, 87, 25,
         BS_PUSHBUTTON | WS_TABSTOP}}},
  });
  return rows;
}

// A disabled reminder is marked in the list: "Tea (off)".
std::wstring EntryFor(const std::wstring& name, bool enabled) {
  return enabled ? name : win::Text(IDS_REMINDER_OFF, {name});
}

std::wstring NameRule() {
  return win::Text(IDS_REMINDER_NAME_RULE, {std::to_wstring(kMaxReminderNameLength)});
}

// A device name as the user knows it: "\\.\DISPLAY2" is shown as "DISPLAY2".
std::wstring DeviceEntry(const std::u16string& device) {
  std::wstring name = win::ToWide(device);
  if (name.starts_with(L"\\\\.\\")) name.erase(0, 4);
  return name;
}

// A monitor by its friendly name ("DELL U2720Q"), by its device name where it has none.
std::wstring MonitorEntry(const MonitorIdentity& monitor) {
  return monitor.name.empty() ? DeviceEntry(monitor.device) : win::ToWide(monitor.name);
}

// Two monitors of one model share a friendly name: each is told by its device name too.
std::wstring ListedEntry(const std::vector<MonitorIdentity>& listed, std::size_t index) {
  const MonitorIdentity& monitor = listed[index];
  const auto same_name = [&](const MonitorIdentity& other) { return other.name == monitor.name; };
  const bool shared =
      !monitor.name.empty() && std::count_if(listed.begin(), listed.end(), same_name) > 1;
  return shared ? MonitorEntry(monitor) + L", " + DeviceEntry(monitor.device)
                : MonitorEntry(monitor);
}

}  // namespace

int RemindersPage::Bottom() { return Rows().bottom; }

void RemindersPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) win::CreateControl(sheet_.Handle(), row, font);
  SetReminders({}, 0);
}

void RemindersPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
}

// Setting the list, the field and the box by message is never reported back as the
// user's doing (no LBN_SELCHANGE, no BN_CLICKED), and the field's EN_CHANGE is not
// listened to, so showing echoes nothing.
void RemindersPage::SetReminders(const std::vector<Reminder>& reminders, std::size_t selected) {
  HWND list = Control(kReminderList);
  const int top = win::ListTopIndex(list);
  win::ClearListBox(list);
  names_.clear();
  program_rules_.clear();
  for (const Reminder& reminder : reminders) {
    win::AddListItem(list, EntryFor(reminder.name, reminder.enabled));
    names_.push_back(reminder.name);
    program_rules_.push_back(reminder.program_rule);
  }
  const bool any = !reminders.empty();
  selected = std::min(selected, any ? reminders.size() - 1 : 0);
  win::SetListTopIndex(list, top);
  win::SetListSelection(list, any ? static_cast<int>(selected) : -1);
  SetWindowTextW(Control(kReminderName), any ? reminders[selected].name.c_str() : L"");
  win::SetChecked(Control(kReminderEnabled), any && reminders[selected].enabled);
  for (int id :
       {kReminderName, kRenameReminder, kReminderEnabled, kReminderMonitor, kReminderPrograms}) {
    EnableWindow(Control(id), any);
  }
  ShowMonitors(any ? reminders[selected].monitor : MonitorChoice{});
  EnableWindow(Control(kAddReminder), reminders.size() < static_cast<std::size_t>(kMaxReminders));
  EnableWindow(Control(kRemoveReminder), reminders.size() > 1);
}

RemindersRequest RemindersPage::OnCommand(int id, int code) {
  if (id == kAddReminder)
    return code == BN_CLICKED ? RemindersRequest::kAdd : RemindersRequest::kNone;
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
    case kReminderPrograms:
      return code == BN_CLICKED ? RemindersRequest::kPrograms : RemindersRequest::kNone;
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

std::wstring RemindersPage::SelectedName() const {
  const std::optional<std::size_t> selected = Selected();
  return selected && *selected < names_.size() ? names_[*selected] : std::wstring();
}

ProgramRule RemindersPage::SelectedProgramRule() const {
  const std::optional<std::size_t> selected = Selected();
  return selected && *selected < program_rules_.size() ? program_rules_[*selected] : ProgramRule{};
}

MonitorChoice RemindersPage::ChosenMonitor() const {
  const auto index =
      static_cast<std::size_t>(SendMessageW(Control(kReminderMonitor), CB_GETCURSEL, 0, 0));
  return index < monitor_choices_.size() ? monitor_choices_[index] : MonitorChoice{};
}

// Read afresh at each showing, so a monitor plugged in meanwhile is offered. The chosen
// one is found as the reminder finds it, though Windows may have renumbered it since.
void RemindersPage::ShowMonitors(const MonitorChoice& chosen) {
  monitor_choices_ = {MonitorChoice{MonitorKind::kPrimary, {}},
                      MonitorChoice{MonitorKind::kUnderCursor, {}}};
  std::vector<std::wstring> entries = {win::Text(IDS_MONITOR_PRIMARY),
                                       win::Text(IDS_MONITOR_WITH_CURSOR)};
  std::vector<win::MonitorSummary> listed = win::Monitors();
  std::erase_if(listed,
                [](const win::MonitorSummary& monitor) { return monitor.area.device.empty(); });
  std::vector<MonitorIdentity> identities;
  for (const win::MonitorSummary& monitor : listed) identities.push_back(IdentityOf(monitor));
  for (std::size_t index = 0; index < listed.size(); ++index) {
    const RECT& work = listed[index].area.work;
    monitor_choices_.push_back({MonitorKind::kNamed, identities[index]});
    entries.push_back(win::Text(IDS_MONITOR_WITH_SIZE, {ListedEntry(identities, index),
                                                        std::to_wstring(work.right - work.left),
                                                        std::to_wstring(work.bottom - work.top)}));
  }
  std::size_t selected = chosen.kind == MonitorKind::kUnderCursor ? 1 : 0;
  if (chosen.kind == MonitorKind::kNamed) {
    if (const std::optional<std::size_t> at = FindMonitor(chosen.monitor, MonitorInfosOf(listed))) {
      selected = 2 + *at;
    } else {
      selected = monitor_choices_.size();
      monitor_choices_.push_back(chosen);
      entries.push_back(win::Text(IDS_MONITOR_NOT_CONNECTED, {MonitorEntry(chosen.monitor)}));
    }
  }
  HWND list = Control(kReminderMonitor);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& entry : entries) win::AddComboItem(list, entry);
  SendMessageW(list, CB_SETCURSEL, selected, 0);
}

// The selected entry follows its box at once, before whoever listens shows the
// reminders again.
void RemindersPage::MarkSelected(bool enabled) {
  HWND list = Control(kReminderList);
  const int index = win::ListSelection(list);
  if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) return;
  win::SetListItemText(list, index, EntryFor(names_[index], enabled));
}

}  // namespace luvek
