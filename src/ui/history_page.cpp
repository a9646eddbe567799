#include "ui/history_page.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "settings/history_csv.h"
#include "ui/history_texts.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/text.h"
#include "win/text_ids.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The page's rows from top to bottom; the chart, a window of the page's own, is made
// apart from the others and only placed by its row.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows({
      {8,
       {{kHistoryReminderLabel, WC_STATICW, IDS_HISTORY_REMINDER_LABEL, 9, 3, 60, 13, SS_LEFT},
        {kHistoryReminderList, WC_COMBOBOXW, 0, 72, 0, 176, 150,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
      {6, {{kHistoryChart, kHistoryChartClass, 0, 9, 0, 271, 170, 0}}},
      {4, {{kHistoryWeeks, WC_STATICW, 0, 9, 0, 271, 52, SS_LEFT | SS_NOPREFIX}}},
      {6,
       {{kHistoryExport, WC_BUTTONW, IDS_HISTORY_EXPORT, 9, 0, 85, 25, BS_PUSHBUTTON | WS_TABSTOP},
        {kHistoryClear, WC_BUTTONW, IDS_HISTORY_CLEAR, 100, 0, 100, 25,
         BS_PUSHBUTTON | WS_TABSTOP}}},
  });
  return rows;
}

LocalDate DaysBefore(LocalDate date, int days) { return DateOfDayNumber(DayNumber(date) - days); }

}  // namespace

int HistoryPage::Bottom() { return Rows().bottom; }

void HistoryPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) {
    if (row.id == kHistoryChart) {
      // Made in its place in the tab order, after the list.
      chart_.Create(sheet_.Handle(), kHistoryChart, kHistoryDayFirst);
      win::PlaceControl(chart_.Handle(), row, font, 96);
      continue;
    }
    win::CreateControl(sheet_.Handle(), row, font);
  }
  SetReminders({});
  ShowHistory(History(), today_);
}

void HistoryPage::Layout(HFONT font, UINT dpi) {
  chart_.SetDpi(dpi);
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
}

void HistoryPage::SetReminders(const std::vector<Reminder>& reminders) {
  const std::optional<int> chosen = Chosen();
  reminders_.clear();
  for (const Reminder& reminder : reminders)
    reminders_.emplace_back(reminder.number, reminder.name);
  HWND list = Control(kHistoryReminderList);
  win::ClearComboBox(list);
  win::AddComboItem(list, win::Text(IDS_HISTORY_ALL_REMINDERS));
  int selection = 0;
  for (std::size_t i = 0; i < reminders_.size(); ++i) {
    win::AddComboItem(list, reminders_[i].second);
    if (chosen == reminders_[i].first) selection = static_cast<int>(i) + 1;
  }
  win::SetComboSelection(list, selection);
  if (chosen != Chosen()) Refresh();
}

void HistoryPage::ShowHistory(const History& history, LocalDate today) {
  history_ = history;
  today_ = today;
  Refresh();
}

std::optional<int> HistoryPage::Chosen() const {
  const int selection = win::ComboSelection(Control(kHistoryReminderList));
  if (selection <= 0 || selection > static_cast<int>(reminders_.size())) return std::nullopt;
  return reminders_[selection - 1].first;
}

void HistoryPage::Refresh() {
  const std::optional<int> reminder = Chosen();
  chart_.SetDays(history_.Days(reminder, DaysBefore(today_, kHistoryChartDays - 1), today_));
  const std::wstring weeks = HistoryWeekLines(CompareWeeks(history_, reminder, today_));
  SetWindowTextW(Control(kHistoryWeeks), weeks.c_str());
}

HistoryRequest HistoryPage::OnCommand(int id, int code) {
  switch (id) {
    case kHistoryReminderList:
      if (code == CBN_SELCHANGE) Refresh();
      return HistoryRequest::kNone;
    case kHistoryExport:
      return code == BN_CLICKED ? HistoryRequest::kExport : HistoryRequest::kNone;
    case kHistoryClear:
      return code == BN_CLICKED ? HistoryRequest::kClear : HistoryRequest::kNone;
  }
  return HistoryRequest::kNone;
}

std::optional<std::wstring> HistoryPage::ChooseExportFile() const {
  std::wstring path = win::Text(IDS_HISTORY_EXPORT_FILE);
  path.resize(std::max<std::size_t>(path.size(), MAX_PATH) + 1, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = GetAncestor(sheet_.Handle(), GA_ROOT);
  // The string table keeps the filter's parts apart with "|": the dialog wants NULs.
  std::wstring filter = win::Text(IDS_HISTORY_EXPORT_FILTER);
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  const std::wstring title = win::Text(IDS_HISTORY_EXPORT_TITLE);
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return std::wstring(path.c_str());
}

}  // namespace luvek
