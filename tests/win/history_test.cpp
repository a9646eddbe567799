// The history file on the disk: a damaged file read, a write that fails half-way, the
// folder made under %LOCALAPPDATA%, and the program's writes: a minute after a change
// on a timer set only then, and at the session's end. Every file goes to a scratch
// folder of the test's own; %LOCALAPPDATA% is the scratch folder too, through an
// override of the shell's folder lookup.
#include <windows.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/history_keeper.h"
#include "app/luvek_app.h"
#include "settings/history_file_win.h"
#include "settings/history_text.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/files.h"
#include "win/log_file.h"
#include "win/registry_key.h"

extern "C" decltype(&WriteFile) __imp_WriteFile;
extern "C" decltype(&MoveFileExW) __imp_MoveFileExW;
extern "C" decltype(&SetTimer) __imp_SetTimer;
extern "C" decltype(&SHGetFolderPathW) __imp_SHGetFolderPathW;

namespace luvek::test {
namespace {

constexpr LocalDate kMonday{2027, 1, 4};

std::wstring ScratchFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return std::wstring(temp) + L"luvek-history-test";
}

std::string Contents(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 4 << 20);
  return std::string(bytes.begin(), bytes.end());
}

void Plant(const std::wstring& path, const std::string& text) {
  ASSERT_TRUE(win::ForceDirectories(path.substr(0, path.rfind(L'\\'))));
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  DWORD written = 0;
  ASSERT_TRUE(
      WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Files in the folder besides the history itself: a part-file left behind.
std::vector<std::wstring> OtherFiles(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L".." && name != L"history.txt") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

ShowingCounts Shown(std::uint64_t came_on, std::uint64_t done = 0) {
  ShowingCounts counts;
  counts.came_on = came_on;
  counts.done = done;
  return counts;
}

History TwoDays() {
  History history;
  history.Add(kMonday, 1, u"Reminder 1", Shown(3, 2));
  history.Add(LocalDate{2027, 1, 5}, 2, u"Stretch", Shown(1));
  return history;
}

class HistoryFileTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveTree(scratch_);
    win::SetProgramLog(&log_);
  }
  void TearDown() override {
    win::SetProgramLog(nullptr);
    RemoveTree(scratch_);
  }

  const std::wstring scratch_ = ScratchFolder();
  // Two folders that are not there yet: the write makes them.
  const std::wstring folder_ = scratch_ + L"\\Luvek\\History";
  win::LogFile log_{scratch_ + L"\\Logs"};
};

TEST_F(HistoryFileTest, ADamagedLineIsLeftOutAndNamedInTheLogOnce) {
  HistoryFile file(folder_);
  const std::string text = HistoryToText(TwoDays());
  const std::size_t second_row = text.find("2027-01-05");
  Plant(file.Path(),
        text.substr(0, second_row) + "2027-01-0\t1\tcut short\n" + text.substr(second_row));

  EXPECT_EQ(file.Read(), TwoDays()) << "the rest is kept";
  const std::string logged = Contents(log_.Path());
  EXPECT_EQ(Occurrences(logged, "history.txt: line 3 could not be read and was left out"), 1u)
      << logged;

  // Written again without the damaged line, it is not named again.
  ASSERT_TRUE(file.Write(file.Read()));
  EXPECT_EQ(Occurrences(Contents(log_.Path()), "line 3"), 2u) << "named once for each read";
  EXPECT_EQ(file.Read(), TwoDays());
  EXPECT_EQ(Occurrences(Contents(log_.Path()), "line 3"), 2u);
}

// The disk fills half-way through the new file's bytes, or the move over the old one
// is refused (a virus scanner holding it): the old file stays whole, and no part-file
// stays beside it.
DWORD g_refused_error = ERROR_DISK_FULL;
decltype(&WriteFile) g_real_write = nullptr;
BOOL WINAPI WriteHalfThenFail(HANDLE file, const void* bytes, DWORD size, DWORD* written,
                              OVERLAPPED* overlapped) {
  g_real_write(file, bytes, size / 2, written, overlapped);
  SetLastError(g_refused_error);
  return FALSE;
}
BOOL WINAPI RefuseMove(const wchar_t*, const wchar_t*, DWORD) {
  SetLastError(ERROR_SHARING_VIOLATION);
  return FALSE;
}

TEST_F(HistoryFileTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  HistoryFile file(folder_);
  ASSERT_TRUE(file.Write(TwoDays()));
  const std::string before = Contents(file.Path());
  History more = TwoDays();
  more.Add(LocalDate{2027, 1, 6}, 1, u"Reminder 1", Shown(9));

  for (const char* what : {"a full disk", "the move refused"}) {
    SCOPED_TRACE(what);
    {
      ImportOverride<decltype(&WriteFile)> write(
          __imp_WriteFile, what[0] == 'a' ? &WriteHalfThenFail : __imp_WriteFile);
      g_real_write = write.Real();
      ImportOverride<decltype(&MoveFileExW)> move(__imp_MoveFileExW,
                                                  what[0] == 'a' ? __imp_MoveFileExW : &RefuseMove);
      EXPECT_FALSE(file.Write(more));
    }
    EXPECT_EQ(Contents(file.Path()), before);
    EXPECT_TRUE(OtherFiles(folder_).empty()) << "a part-file stayed";
  }
  ASSERT_TRUE(file.Write(more));
  EXPECT_EQ(file.Read(), more);
}

// A history file that is there but cannot be read is never replaced by one that knows
// less.
TEST_F(HistoryFileTest, AFileThatCannotBeReadIsNotReplaced) {
  HistoryFile file(folder_);
  ASSERT_TRUE(file.Write(TwoDays()));
  {
    win::FileHandle locked(
        CreateFileW(file.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);
    EXPECT_EQ(file.Read(), History());
  }
  EXPECT_FALSE(file.Write(History()));
  EXPECT_EQ(HistoryFile(folder_).Read(), TwoDays());
}

// The program's own %LOCALAPPDATA% is the scratch folder here.
std::wstring g_local_app_data;
decltype(&SHGetFolderPathW) g_real_folder = nullptr;
HRESULT WINAPI ScratchLocalAppData(HWND window, int folder, HANDLE token, DWORD flags,
                                   wchar_t* path) {
  if ((folder & 0xFF) != CSIDL_LOCAL_APPDATA)
    return g_real_folder(window, folder, token, flags, path);
  wcscpy_s(path, MAX_PATH, g_local_app_data.c_str());
  return S_OK;
}

// Every SetTimer of the history's timer, as Windows would be asked to wake the program.
int g_history_timer_sets = 0;
UINT g_history_timer_ms = 0;
decltype(&SetTimer) g_real_set_timer = nullptr;
UINT_PTR WINAPI CountHistoryTimers(HWND window, UINT_PTR id, UINT ms, TIMERPROC procedure) {
  if (id == kHistoryTimer) {
    ++g_history_timer_sets;
    g_history_timer_ms = ms;
  }
  return g_real_set_timer(window, id, ms, procedure);
}

class HistoryKeeperTest : public HistoryFileTest {
 protected:
  void SetUp() override {
    HistoryFileTest::SetUp();
    g_history_timer_sets = 0;
    g_real_set_timer = timers_.Real();
  }
  ImportOverride<decltype(&SetTimer)> timers_{__imp_SetTimer, &CountHistoryTimers};
  HWND window_ =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ~HistoryKeeperTest() override { DestroyWindow(window_); }
};

// Nothing new: no timer and no write, however often the overlays are brought up to
// date. A change sets the timer once for a minute, whatever comes meanwhile; its tick
// writes the file, and only the next change sets it again.
TEST_F(HistoryKeeperTest, WritesAMinuteAfterAChangeOnATimerSetOnlyThen) {
  HistoryKeeper keeper(window_, folder_);
  ShowingCounts counts;
  const auto update = [&] { keeper.Take({{2, u"Stretch", &counts}}, kMonday); };
  for (int i = 0; i < 100; ++i) update();
  keeper.WriteNow();
  EXPECT_EQ(g_history_timer_sets, 0);
  EXPECT_FALSE(win::FileExists(keeper.File().Path())) << "nothing to write";

  counts = Shown(1);
  update();
  counts = Shown(2, 1);
  update();
  EXPECT_EQ(g_history_timer_sets, 1);
  EXPECT_EQ(g_history_timer_ms, kHistoryWriteDelayMs);
  EXPECT_TRUE(keeper.WriteWaiting());
  keeper.OnWriteTimer();
  EXPECT_FALSE(keeper.WriteWaiting());
  EXPECT_EQ(HistoryFile(folder_).Read().Days(2, kMonday, kMonday).front().counts, Shown(2, 1));
  for (int i = 0; i < 100; ++i) update();
  EXPECT_EQ(g_history_timer_sets, 1);

  counts = Shown(3, 1);
  update();
  EXPECT_EQ(g_history_timer_sets, 2);
}

// The program starts again in the middle of the day: its presences count from zero,
// and the day's row goes on from what the file holds. The reminder removed meanwhile
// keeps its rows under its name.
TEST_F(HistoryKeeperTest, AStartAgainAddsToTheDayAndARemovedReminderKeepsItsRows) {
  {
    HistoryKeeper keeper(window_, folder_);
    const ShowingCounts counts = Shown(4, 3);
    keeper.Take({{1, u"Reminder 1", &counts}, {2, u"Stretch", &counts}}, kMonday);
    keeper.WriteNow();
  }
  HistoryKeeper keeper(window_, folder_);
  const ShowingCounts one = Shown(1, 1);
  const ShowingCounts none;
  keeper.Take({{1, u"Reminder 1", &one}, {2, u"Stretch", &none}}, kMonday);
  keeper.OnReminderRemoved(1, 2);  // the first removed, the second stored in its place
  keeper.Take({{1, u"Stretch", &none}}, kMonday);
  keeper.WriteNow();

  const std::vector<HistoryRow> rows = HistoryFile(folder_).Read().Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (HistoryRow{kMonday, kRemovedReminder, u"Reminder 1", Shown(5, 4)}));
  EXPECT_EQ(rows[1], (HistoryRow{kMonday, 1, u"Stretch", Shown(4, 3)}));
}

// The program itself, its %LOCALAPPDATA% a scratch folder: it reads the history kept
// there, sets no timer of its own while the overlays idle, and the first reminder's
// removal keeps that reminder's rows under its name, the next one's under the first's
// number; the session's end writes that at once, as Windows ends it with WM_ENDSESSION.
TEST_F(HistoryKeeperTest, TheProgramKeepsARemovedRemindersRowsAndWritesAtTheSessionsEnd) {
  g_local_app_data = scratch_;
  ImportOverride<decltype(&SHGetFolderPathW)> folders(__imp_SHGetFolderPathW, &ScratchLocalAppData);
  g_real_folder = folders.Real();
  ASSERT_TRUE(HistoryFile(folder_).Write(TwoDays()));
  ClearStoredSettings();
  StoreNumber(kShowSplashValue, 0);
  {
    win::RegistryKey key(HKEY_CURRENT_USER);
    ASSERT_TRUE(key.OpenKey(ReminderKeyPath(2), true));
    key.WriteString(kNameValue, L"Stretch");
  }
  {
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    EXPECT_EQ(app.KeptHistory().File().Path(), folder_ + L"\\history.txt");
    EXPECT_EQ(app.KeptHistory().Kept(), TwoDays());
    PumpMessages(1500);
    EXPECT_EQ(g_history_timer_sets, 0) << "no wake-up of its own";
    app.RemoveReminder(0, false);
    EXPECT_EQ(g_history_timer_sets, 1);
    SendMessageW(app.Window().Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(app.KeptHistory().WriteWaiting());
  }
  const std::vector<HistoryRow> rows = HistoryFile(folder_).Read().Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (HistoryRow{kMonday, kRemovedReminder, u"Reminder 1", Shown(3, 2)}));
  EXPECT_EQ(rows[1], (HistoryRow{LocalDate{2027, 1, 5}, 1, u"Stretch", Shown(1)}));
  ClearStoredSettings();
}

}  // namespace
}  // namespace luvek::test
