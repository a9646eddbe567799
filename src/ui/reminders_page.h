#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "ui/page_ids.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the Reminders page, also used by tests.
enum RemindersControl : int {
  kRemindersLabel = kRemindersPageIds,
  kReminderList,
  kAddReminder,
  kRemoveReminder,
  kReminderNameLabel,
  kReminderName,
  kRenameReminder,
  kReminderEnabled,
  kReminderMonitorLabel,
  kReminderMonitor,
  kReminderPrograms,
  kRemindersPageIdsEnd,
};
static_assert(kRemindersPageIdsEnd <= kBehaviourPageIds,
              "the Reminders page's identifiers stay in their block");

// What the user asked on the Reminders page; all but kAddRequested concern the
// selected reminder.
enum class RemindersRequest {
  kNone,
  kSelect,
  kAdd,
  kRemove,
  kRename,
  kEnable,
  kMonitor,
  kPrograms,  // "Programs...": the rule for the program in front
};

// The settings window's Reminders page: the reminders by name, a disabled one marked
// " (off)", "Add" and "Remove...", and for the selected one its name with "Rename",
// "Enabled", "Programs..." (its rule for the program in front) and the monitor it shows
// on. The selected reminder is the one the other
// pages show.
class RemindersPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // Handles a command from one of the page's controls; says what the user asked. A
  // name that breaks the rules (IsValidReminderName) is refused here with a box that
  // says them, and nothing is asked.
  RemindersRequest OnCommand(int id, int code);

  // Shows the reminders, `selected` (within the list) selected, with its name and
  // state, without reporting a change. "Add" is offered below kMaxReminders reminders,
  // "Remove..." above one. The monitor list offers the primary monitor, the one with
  // the cursor and each monitor there is now; a named monitor that is not there now is
  // offered too, marked, so that the choice stays until the user changes it.
  void SetReminders(const std::vector<Reminder>& reminders, std::size_t selected);
  // The selected entry; none only before the first SetReminders.
  std::optional<std::size_t> Selected() const;
  bool SelectedEnabled() const;
  // The name in the field, without the spaces at its ends.
  std::wstring TypedName() const;
  // The monitor chosen in the list for the selected reminder.
  MonitorChoice ChosenMonitor() const;
  // The selected reminder's name and rule for the program in front, as last shown.
  std::wstring SelectedName() const;
  ProgramRule SelectedProgramRule() const;

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  // The mark of the selected entry follows its "Enabled" box.
  void MarkSelected(bool enabled);
  // The names of the reminders shown, in their order.
  std::vector<std::wstring> names_;
  std::vector<ProgramRule> program_rules_;
  void ShowMonitors(const MonitorChoice& chosen);

  win::TabSheet sheet_;
  // What each entry of the monitor list stands for, in the list's order.
  std::vector<MonitorChoice> monitor_choices_;
};

}  // namespace luvek
