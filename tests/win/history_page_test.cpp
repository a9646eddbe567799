// The History page: its chart read back from the pixels it paints (each bar's parts found
// by their colours in the bar's column), in each colour scheme; the days as a screen
// reader and the tooltips name them; the page's list and week lines; the export's bytes
// with the list separators of two locales; and the Clear's question, answered from
// another thread as a user answers the box.
#include "ui/history_page.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "app/history_export.h"
#include "app/luvek_app.h"
#include "settings/history_file_win.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/no_events.h"
#include "support/process_helpers.h"
#include "ui/history_chart.h"
#include "ui/settings_window.h"
#include "win/com.h"
#include "win/controls.h"
#include "win/files.h"
#include "win/text.h"

extern "C" decltype(&SHGetFolderPathW) __imp_SHGetFolderPathW;

namespace luvek::test {
namespace {

using test::Accessible;
using test::ReadAccessible;

constexpr LocalDate kToday{2027, 1, 3};  // a Sunday
constexpr LocalDate kMonday{2026, 12, 28};

LocalDate DaysBefore(int days) { return DateOfDayNumber(DayNumber(kToday) - days); }

DayCounts Counts(std::uint64_t done, std::uint64_t snoozed, std::uint64_t ran_out) {
  DayCounts counts;
  counts.done = done;
  counts.snoozed = snoozed;
  counts.ran_out = ran_out;
  counts.came_on = done + snoozed + ran_out;
  return counts;
}

DayCounts HeldBack(HoldReason reason, std::uint64_t held, DayCounts counts = {}) {
  counts.held_back[static_cast<int>(reason)] += held;
  return counts;
}

// Fourteen days: the last the tallest, one of held back showings alone, the rest empty.
std::vector<HistoryDay> FourteenDays() {
  std::vector<HistoryDay> days;
  for (int back = kHistoryChartDays - 1; back >= 0; --back) days.push_back({DaysBefore(back), {}});
  days[13].counts = HeldBack(HoldReason::kInCall, 1, Counts(4, 2, 1));
  days[12].counts = Counts(2, 0, 0);
  days[5].counts = HeldBack(HoldReason::kPaused, 1, HeldBack(HoldReason::kAway, 3));
  return days;
}

// The chart's client area as it paints it, pixel by pixel, as COLORREFs.
class Pixels {
 public:
  explicit Pixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB};
    void* bits = nullptr;
    win::MemoryDc dc(CreateCompatibleDC(nullptr));
    win::GdiObject bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
      win::SelectGuard select(dc.Get(), bitmap.Get());
      PrintWindow(window, dc.Get(), PW_CLIENTONLY);
      GdiFlush();
    }
    pixels_.assign(static_cast<const std::uint32_t*>(bits),
                   static_cast<const std::uint32_t*>(bits) + width_ * height_);
  }
  COLORREF At(int x, int y) const {
    const std::uint32_t bgr = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }
  // From `y` upwards, how many pixels in a row have `colour`.
  int RunUp(int x, int y, COLORREF colour) const {
    int run = 0;
    while (y - run >= 0 && At(x, y - run) == colour) ++run;
    return run;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

class HistoryChartTest : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 250, nullptr,
                              nullptr, nullptr, nullptr);
    chart_.Create(parent_, kHistoryChart, kHistoryDayFirst);
    SetWindowPos(chart_.Handle(), nullptr, 0, 0, 360, 200, SWP_NOZORDER);
    chart_.SetDays(FourteenDays());
  }
  void TearDown() override {
    chart_.DestroyHandle();
    DestroyWindow(parent_);
  }
  HWND parent_ = nullptr;
  HistoryChart chart_;
};

// Each part of a bar from the bottom, tallest day filling the plot: done, snoozed, ran
// out, held back, each as tall as its share of the tallest day's eight, in the scheme's
// colours; an empty day has no bar.
TEST_F(HistoryChartTest, BarsStackTheirPartsInProportionInEachScheme) {
  for (const win::ColourScheme scheme :
       {win::ColourScheme::kLight, win::ColourScheme::kDark, win::ColourScheme::kHighContrast}) {
    SCOPED_TRACE(static_cast<int>(scheme));
    chart_.SetColourScheme(scheme);
    const ChartColours colours = ChartColoursFor(scheme);
    const Pixels pixels(chart_.Handle());
    const int plot = chart_.PlotBottom() - chart_.PlotTop();
    const int bottom = chart_.PlotBottom() - 1;
    const auto centre = [&](std::size_t day) {
      const BarColumn place = chart_.ColumnOf(day);
      return (place.left + place.right) / 2;
    };
    const auto share = [&](double part) { return part * plot / 8.0; };

    int y = bottom;
    const int x = centre(13);
    struct Part {
      COLORREF colour;
      double count;
    };
    for (const Part part :
         {Part{colours.done, 4}, Part{colours.snoozed, 2}, Part{colours.ran_out, 1}}) {
      const int run = pixels.RunUp(x, y, part.colour);
      EXPECT_NEAR(run, share(part.count), 1.0);
      y -= run;
    }
    if (scheme == win::ColourScheme::kHighContrast) {
      // Held back is an outline there: its top and bottom edges in the text's colour.
      EXPECT_EQ(pixels.At(x, y), colours.text);
      EXPECT_EQ(pixels.At(x, chart_.PlotTop()), colours.text);
      EXPECT_NE(colours.done, colours.ground);
    } else {
      EXPECT_NEAR(pixels.RunUp(x, y, colours.held_back), share(1), 1.0);
      EXPECT_EQ(pixels.At(x, chart_.PlotTop() - 1), colours.ground) << "nothing above the tallest";
    }
    EXPECT_NEAR(pixels.RunUp(centre(12), bottom, colours.done), share(2), 1.0);
    EXPECT_EQ(pixels.At(centre(12), bottom - static_cast<int>(share(2)) - 2), colours.ground);
    EXPECT_EQ(pixels.At(centre(0), bottom), colours.ground) << "an empty day";
    if (scheme != win::ColourScheme::kHighContrast)
      EXPECT_NEAR(pixels.RunUp(centre(5), bottom, colours.held_back), share(4), 1.0);
    // Between two bars, the ground.
    EXPECT_EQ(pixels.At(chart_.ColumnOf(13).column.left, bottom), colours.ground);
  }
  EXPECT_EQ(ChartColoursFor(win::ColourScheme::kHighContrast).done, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ChartColoursFor(win::ColourScheme::kDark).ground,
            win::SchemeColours(win::ColourScheme::kDark).Face());
}

std::wstring TipOf(const HistoryChart& chart, std::size_t day) {
  wchar_t text[512] = {};
  TOOLINFOW tool{sizeof(tool)};
  tool.hwnd = chart.Handle();
  tool.uId = day;
  tool.lpszText = text;
  SendMessageW(chart.Tooltip(), TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  return text;
}

// A screen reader finds each day as a picture over its bar, named with the day's
// numbers and what held showings back; the pointer over a bar shows the same in a
// tooltip, what was held back on a line of its own.
TEST_F(HistoryChartTest, EachDayIsNamedForScreenReadersAndInItsTooltip) {
  HWND today = GetDlgItem(chart_.Handle(), kHistoryDayFirst + 13);
  ASSERT_TRUE(today);
  const Accessible read = ReadAccessible(today);
  EXPECT_EQ(read.name, L"Sun 3 Jan: 7 shown, 4 done, 2 snoozed, 1 ran out; 1 held back in calls");
  EXPECT_EQ(read.role, ROLE_SYSTEM_GRAPHIC);
  EXPECT_EQ(ReadAccessible(GetDlgItem(chart_.Handle(), kHistoryDayFirst + 5)).name,
            L"Sat 26 Dec: 0 shown, 0 done, 0 snoozed, 0 ran out; 4 held back (3 while away, 1 "
            L"while paused)");
  EXPECT_EQ(ReadAccessible(GetDlgItem(chart_.Handle(), kHistoryDayFirst)).name,
            L"Mon 21 Dec: 0 shown, 0 done, 0 snoozed, 0 ran out");
  RECT element{};
  GetWindowRect(today, &element);
  MapWindowPoints(nullptr, chart_.Handle(), reinterpret_cast<POINT*>(&element), 2);
  const RECT column = chart_.ColumnOf(13).column;
  EXPECT_TRUE(EqualRect(&element, &column));
  EXPECT_EQ(SendMessageW(today, WM_NCHITTEST, 0, 0), HTTRANSPARENT) << "the tooltip's pointer";

  EXPECT_EQ(TipOf(chart_, 13),
            L"Sun 3 Jan: 7 shown, 4 done, 2 snoozed, 1 ran out\r\n1 held back in calls");
  // Fewer days: the elements and tips that stay follow them.
  std::vector<HistoryDay> days = FourteenDays();
  days.erase(days.begin(), days.begin() + 12);
  chart_.SetDays(days);
  EXPECT_EQ(ReadAccessible(GetDlgItem(chart_.Handle(), kHistoryDayFirst)).name,
            L"Sat 2 Jan: 2 shown, 2 done, 0 snoozed, 0 ran out");
  EXPECT_FALSE(GetDlgItem(chart_.Handle(), kHistoryDayFirst + 2));
  EXPECT_EQ(TipOf(chart_, 1),
            L"Sun 3 Jan: 7 shown, 4 done, 2 snoozed, 1 ran out\r\n1 held back in calls");
}

History TwoReminders() {
  History history;
  history.Add(kToday, 1, u"Reminder 1", Counts(3, 1, 0));
  history.Add(kToday, 2, u"Stretch", HeldBack(HoldReason::kInCall, 2, Counts(1, 0, 0)));
  history.Add(DaysBefore(7), 2, u"Stretch", Counts(5, 0, 1));
  history.Add(DaysBefore(20), 1, u"Reminder 1", Counts(9, 9, 9));  // beyond the chart
  return history;
}

Settings TwoReminderSettings() {
  Settings settings;
  settings.reminders.resize(2);
  settings.reminders[0].name = L"Reminder 1";
  settings.reminders[1].number = 2;
  settings.reminders[1].name = L"Stretch";
  return settings;
}

class RecordingEvents : public NoEvents {
 public:
  void OnHistoryShown() override { ++shown; }
  void OnClearHistoryRequested() override { ++clears; }
  int shown = 0;
  int clears = 0;
};

// The page sums every reminder, or shows the one chosen, in the chart and the week
// lines; it asks for the history when it comes in sight and reports its buttons.
TEST(HistoryPageTest, ShowsAllRemindersOrTheOneChosenAndReportsItsButtons) {
  RecordingEvents events;
  SettingsWindow window(events);
  window.Show(TwoReminderSettings(), 0);
  window.ShowHistory(TwoReminders(), kToday);
  HWND list = window.Control(kHistoryReminderList);
  ASSERT_EQ(win::ComboItemCount(list), 3);
  EXPECT_EQ(win::ComboItemText(list, 0), L"All reminders");
  EXPECT_EQ(win::ComboItemText(list, 2), L"Stretch");
  const HistoryChart& chart = window.HistoryTab().Chart();
  ASSERT_EQ(chart.Days().size(), 14u);
  EXPECT_EQ(chart.Days().front().date, DaysBefore(13));
  EXPECT_EQ(chart.Days().back().counts.done, 4u);
  EXPECT_EQ(chart.Days()[6].counts.done, 5u);
  EXPECT_EQ(WindowText(window.Control(kHistoryWeeks)),
            L"This week: 5 shown, 4 done, 1 snoozed; 2 held back in calls\r\n"
            L"Last week: 6 shown, 5 done, 0 snoozed");

  win::SetComboSelection(list, 2);
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(kHistoryReminderList, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(chart.Days().back().counts.done, 1u);
  EXPECT_EQ(WindowText(window.Control(kHistoryWeeks)),
            L"This week: 1 shown, 1 done, 0 snoozed; 2 held back in calls\r\n"
            L"Last week: 6 shown, 5 done, 0 snoozed");
  // The settings shown again keep the choice; new history too.
  window.Show(TwoReminderSettings(), 1);
  window.ShowHistory(History(), kToday);
  EXPECT_EQ(win::ComboSelection(list), 2);
  EXPECT_EQ(chart.Days().back().counts, DayCounts{});

  HWND tabs = GetDlgItem(window.Handle(), kPages);
  const int history_tab = TabCtrl_GetItemCount(tabs) - 2;
  TabCtrl_SetCurSel(tabs, history_tab);
  NMHDR change{tabs, static_cast<UINT_PTR>(kPages), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window.Handle(), WM_NOTIFY, kPages, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(events.shown, 1);
  HWND clear = window.Control(kHistoryClear);
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(kHistoryClear, BN_CLICKED),
               reinterpret_cast<LPARAM>(clear));
  EXPECT_EQ(events.clears, 1);
}

std::wstring ScratchFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return std::wstring(temp) + L"luvek-history-page-test";
}

std::string Contents(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 4 << 20);
  return std::string(bytes.begin(), bytes.end());
}

class HistoryExportTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveTree(scratch_);
    ASSERT_TRUE(win::ForceDirectories(scratch_));
    wchar_t separator[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, separator, 8);
    separator_ = separator;
  }
  void TearDown() override {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, separator_.c_str());
    RemoveTree(scratch_);
  }
  const std::wstring scratch_ = ScratchFolder();
  std::wstring separator_;
};

// The bytes a spreadsheet opens: the byte order mark, the header in the program's
// language, the rows split by the user's list separator, a name holding it quoted.
TEST_F(HistoryExportTest, WritesTheRowsSplitByTheUsersListSeparator) {
  History history;
  history.Add(kMonday, 1, u"Stretch; then walk", HeldBack(HoldReason::kInCall, 2, Counts(3, 1, 0)));
  const std::string header_words[] = {"Date", "Reminder", "Shown", "Done", "Snoozed", "Ran out"};
  struct Case {
    const wchar_t* list_separator;
    const char* field_separator;
    const char* row;
  };
  const Case cases[] = {
      {L",", ",", "2026-12-28,Stretch; then walk,4,3,1,0,0,0,0,2,0,0,0,0,0\r\n"},
      {L";", ";", "2026-12-28;\"Stretch; then walk\";4;3;1;0;0;0;0;2;0;0;0;0;0\r\n"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.field_separator);
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, each.list_separator));
    EXPECT_EQ(UserListSeparator(), win::ToU16(each.list_separator));
    const std::wstring path = scratch_ + L"\\export.csv";
    ASSERT_TRUE(ExportHistory(history, path));
    const std::string bytes = Contents(path);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::string header;
    for (const std::string& word : header_words) header += word + each.field_separator;
    EXPECT_EQ(bytes.substr(3, header.size()), header);
    EXPECT_NE(bytes.find(std::string("Held back in calls") + each.field_separator),
              std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2), each.row);
  }
  // A folder that is not there: nothing is written, and the caller hears of it.
  const std::wstring nowhere = scratch_ + L"\\missing\\export.csv";
  EXPECT_FALSE(ExportHistory(history, nowhere));
  EXPECT_FALSE(win::FileExists(nowhere));
}

std::wstring g_local_app_data;
decltype(&SHGetFolderPathW) g_real_folder = nullptr;
HRESULT WINAPI ScratchLocalAppData(HWND window, int folder, HANDLE token, DWORD flags,
                                   wchar_t* path) {
  if ((folder & 0xFF) != CSIDL_LOCAL_APPDATA)
    return g_real_folder(window, folder, token, flags, path);
  wcscpy_s(path, MAX_PATH, g_local_app_data.c_str());
  return S_OK;
}

// Answers the program's next question box with `button`, and keeps its text.
class BoxAnswer {
 public:
  explicit BoxAnswer(int button) {
    thread_ = std::thread([this, button] {
      for (int tries = 0; tries < 200 && !answered_; ++tries) {
        for (HWND box : TopLevelWindowsOf(GetCurrentProcessId())) {
          if (ClassNameOf(box) != L"#32770" || !IsWindowVisible(box)) continue;
          text_ = WindowText(GetDlgItem(box, 0xFFFF));
          PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
          answered_ = true;
          break;
        }
        Sleep(50);
      }
    });
  }
  ~BoxAnswer() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::wstring Text() {
    Join();
    return text_;
  }

 private:
  std::atomic<bool> answered_{false};
  std::wstring text_;
  std::thread thread_;
};

// "Clear history..." asks first: No keeps the rows and the file, Yes clears both, and
// the page shows the empty history at once.
TEST_F(HistoryExportTest, ClearAsksFirstAndYesClearsTheRowsAndTheFile) {
  g_local_app_data = scratch_;
  ImportOverride<decltype(&SHGetFolderPathW)> folders(__imp_SHGetFolderPathW, &ScratchLocalAppData);
  g_real_folder = folders.Real();
  const std::wstring folder = scratch_ + L"\\Luvek\\History";
  ASSERT_TRUE(HistoryFile(folder).Write(TwoReminders()));
  ClearStoredSettings();
  StoreNumber(kShowSplashValue, 0);
  {
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    ASSERT_EQ(app.KeptHistory().Kept(), TwoReminders());
    HWND window = app.Window().Handle();
    HWND clear = app.Window().Control(kHistoryClear);
    const auto click = [&] {
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(kHistoryClear, BN_CLICKED),
                   reinterpret_cast<LPARAM>(clear));
    };
    {
      BoxAnswer no(IDNO);
      click();
      EXPECT_EQ(
          no.Text(),
          L"Clear the history of every reminder? What Luvek counted so far is gone for good.");
    }
    EXPECT_EQ(app.KeptHistory().Kept(), TwoReminders());
    EXPECT_EQ(HistoryFile(folder).Read(), TwoReminders());
    {
      BoxAnswer yes(IDYES);
      click();
      EXPECT_FALSE(yes.Text().empty());
    }
    EXPECT_EQ(app.KeptHistory().Kept().RowCount(), 0u);
    EXPECT_EQ(HistoryFile(folder).Read().RowCount(), 0u);
    EXPECT_FALSE(app.KeptHistory().WriteWaiting());
    EXPECT_EQ(app.Window().HistoryTab().Chart().Days().back().counts, DayCounts{});
  }
  ClearStoredSettings();
}

}  // namespace
}  // namespace luvek::test
