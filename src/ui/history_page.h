#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/history.h"
#include "settings/settings.h"
#include "ui/history_chart.h"
#include "ui/page_ids.h"
#include "win/colour_scheme.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the History page, also used by tests; the days' elements are
// children of the chart.
enum HistoryControl : int {
  kHistoryReminderLabel = kHistoryPageIds,
  kHistoryReminderList,
  kHistoryChart,
  kHistoryWeeks,
  kHistoryExport,
  kHistoryClear,
  kHistoryDayFirst,
  kHistoryPageIdsEnd = kHistoryDayFirst + 14,
};
static_assert(kHistoryPageIdsEnd <= kPageIdsEnd,
              "the History page's identifiers stay in their block");

// The days the chart shows, the last of them today.
inline constexpr int kHistoryChartDays = 14;

// What the user asked of the History page.
enum class HistoryRequest { kNone, kExport, kClear };

// The settings window's History page: for all reminders or the one chosen, a bar chart
// of the last kHistoryChartDays days and, beneath it, this week's numbers against last
// week's; "Export..." and "Clear history...", which it reports. It shows the history it
// is given, as it was then.
class HistoryPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // The reminders the list offers beside "All reminders"; the one chosen stays chosen
  // while it is among them.
  void SetReminders(const std::vector<Reminder>& reminders);
  void ShowHistory(const History& history, LocalDate today);
  // A choice in the list redraws the page itself; the buttons are the caller's to act on.
  HistoryRequest OnCommand(int id, int code);
  // The save dialog for the export; none when the user cancelled it.
  std::optional<std::wstring> ChooseExportFile() const;
  void SetColourScheme(win::ColourScheme scheme) { chart_.SetColourScheme(scheme); }
  const HistoryChart& Chart() const { return chart_; }

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  // The reminder chosen: its stored number, none for all of them.
  std::optional<int> Chosen() const;
  void Refresh();

  win::TabSheet sheet_;
  HistoryChart chart_;
  std::vector<std::pair<int, std::wstring>> reminders_;  // number and name, as listed
  History history_;
  LocalDate today_;
};

}  // namespace luvek
