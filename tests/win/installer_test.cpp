// "-itheme PATH" and the other argument lists, as real processes: each message box is
// read and answered from outside, then the files and the exit code are checked.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "overlay/overlay_win.h"
#include "support/gui_helpers.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "ui/settings_window.h"
#include "win/dib_section.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/png_loading.h"

namespace luvek::test {
namespace {

constexpr wchar_t kInstallerCaption[] = L"Luvek Text Theme Installer";
constexpr DWORD kExitTimeoutMs = 20000;
constexpr UINT kErrorFlags = 0x1010;
constexpr UINT kInformationFlags = 0x1040;
constexpr UINT kQuestionFlags = 0x1124;

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow.push_back(c == L'\n' ? '\x01' : static_cast<char>(c));
  return narrow;
}

// Whether Wine's relay channel shows a MessageBoxW call with this text, the installer's
// caption and these flags (a line feed is printed as "\n").
bool BoxTraced(const std::string& trace, const std::wstring& text, UINT flags) {
  std::string traced;
  for (wchar_t c : text) {
    if (c == L'\n') {
      traced += "\\n";
    } else {
      traced.push_back(static_cast<char>(c));
    }
  }
  char tail[64];
  std::snprintf(tail, sizeof(tail), " L\"%s\",%08x)", Narrow(kInstallerCaption).c_str(), flags);
  std::size_t line_start = 0;
  while (line_start < trace.size()) {
    std::size_t line_end = trace.find('\n', line_start);
    if (line_end == std::string::npos) line_end = trace.size();
    const std::string line = trace.substr(line_start, line_end - line_start);
    if (line.find("Call user32.MessageBoxW(") != std::string::npos &&
        line.find(" L\"" + traced + "\",") != std::string::npos &&
        line.find(tail) != std::string::npos) {
      return true;
    }
    line_start = line_end + 1;
  }
  return false;
}

std::vector<std::uint8_t> FileBytes(const std::wstring& path) {
  if (!win::FileExists(path)) return {};
  return win::ReadWholeFile(path, 1u << 24);
}

void WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring AsciiLower(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

// Closes a program that started normally the way the settings window's close does.
DWORD CloseStartedProgram(LuvekProcess& process) {
  HWND settings = WaitForWindow(process.Id(), kSettingsClassName, nullptr, kStartTimeoutMs);
  if (!settings) return static_cast<DWORD>(-1);
  PostMessageW(settings, WM_CLOSE, 0, 0);
  return process.WaitForExit(kExitTimeoutMs);
}

class InstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    StoreText(L"showsplash", L"False");
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    source_ = std::wstring(temp) + L"luvek-installer\\";
    ASSERT_TRUE(RemoveTree(source_));
    ASSERT_TRUE(win::ForceDirectories(source_));
    ASSERT_TRUE(RemoveTree(ThemesDir()));
    ASSERT_TRUE(win::ForceDirectories(ThemesDir()));
    suite_ = WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\";
    theme_ = FileBytes(suite_ + L"basn6a08.png");
    other_theme_ = FileBytes(suite_ + L"basn6a16.png");
    ASSERT_FALSE(theme_.empty()) << "LUVEK_PNGSUITE_DIR must name the PNG suite";
  }
  void TearDown() override {
    RemoveTree(source_);
    RemoveTree(ThemesDir());
    ClearStoredSettings();
  }

  // Starts the program with the arguments while Wine traces every message box it
  // shows. The trace setting must outlive the program's start-up, where Wine reads it.
  LuvekProcess StartTraced(const std::wstring& arguments) {
    trace_start_ = StderrLogSize();
    relay_ = std::make_unique<TraceCalls>(L"user32.MessageBoxW");
    return LuvekProcess(arguments);
  }
  std::string Trace() {
    relay_.reset();
    return StderrLogSince(trace_start_);
  }

  std::wstring source_;
  std::wstring suite_;
  std::vector<std::uint8_t> theme_;
  std::vector<std::uint8_t> other_theme_;
  std::size_t trace_start_ = 0;
  std::unique_ptr<TraceCalls> relay_;
};

// What a start with the arguments must show and do. An empty text means no box.
struct Row {
  const char* what;
  std::wstring arguments;
  std::wstring box;
  UINT flags;
  bool starts_normally;
  bool installs;
};

TEST_F(InstallerTest, EveryArgumentListHasItsOutcome) {
  ASSERT_TRUE(CreateDirectoryW((source_ + L"Folder.lvkt").c_str(), nullptr));
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  WriteBytes(source_ + L"Capital.LVKT", theme_);
  WriteBytes(source_ + L"Short.lvkt", {0x89, 0x50, 0x4E, 0x47, 0x0D});
  WriteBytes(source_ + L"Text.lvkt",
             {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
  WriteBytes(ThemesDir() + L"Here.lvkt", theme_);
  const std::wstring calm = Quoted(source_ + L"Calm.lvkt");

  const Row rows[] = {
      {"no arguments", L"", L"", 0, true, false},
      {"the switch alone", L"-itheme", L"", 0, false, false},
      {"a theme file alone", calm, L"", 0, false, false},
      {"the switch in capitals", L"-ITHEME " + calm, L"Error! Invalid parameter.", kErrorFlags,
       true, false},
      {"a missing file", L"-itheme " + Quoted(source_ + L"Missing.lvkt"),
       L"Error! File does not exist", kErrorFlags, true, false},
      {"a folder", L"-itheme " + Quoted(source_ + L"Folder.lvkt"), L"Error! File does not exist",
       kErrorFlags, true, false},
      {"an extension in capitals", L"-itheme " + Quoted(source_ + L"Capital.LVKT"), L"", 0, false,
       false},
      {"a file shorter than the signature", L"-itheme " + Quoted(source_ + L"Short.lvkt"),
       L"Error! Invalid File.", kErrorFlags, true, false},
      {"a file that is not a PNG", L"-itheme " + Quoted(source_ + L"Text.lvkt"),
       L"Error! Invalid File.", kErrorFlags, true, false},
      {"a file in the themes folder, written in other letter case",
       L"-itheme " + Quoted(AsciiLower(ThemesDir()) + L"Here.lvkt"), L"", 0, false, false},
      {"a theme from elsewhere", L"-itheme " + calm,
       L"The Theme, Calm.lvkt has been successfully installed on your pc", kInformationFlags, false,
       true},
      {"a third argument", L"-itheme " + calm + L" extra",
       L"The Theme, Calm.lvkt has been successfully installed on your pc", kInformationFlags, false,
       true},
      // The switches for the running program count only as they are spelt, and first.
      {"a switch for the running program in capitals", L"-RESUME", L"", 0, false, false},
      {"one in capitals with its value", L"-Pause 30", L"Error! Invalid parameter.", kErrorFlags,
       true, false},
      {"one after another argument", L"x -resume", L"Error! Invalid parameter.", kErrorFlags, true,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DeleteFileW((ThemesDir() + L"Calm.lvkt").c_str());
    LuvekProcess process = StartTraced(row.arguments);
    if (!row.box.empty()) {
      HWND box = WaitForWindow(process.Id(), L"#32770", kInstallerCaption, kStartTimeoutMs);
      ASSERT_TRUE(box) << "a box: " << Narrow(row.box);
      EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), row.box);
      EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) << "system-modal";
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    if (row.starts_normally) {
      EXPECT_TRUE(WaitForWindow(process.Id(), nullptr, kOverlayCaption, kStartTimeoutMs));
      EXPECT_EQ(CloseStartedProgram(process), 0u);
    } else {
      EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    }
    const std::string trace = Trace();
    if (row.box.empty()) {
      EXPECT_EQ(trace.find("MessageBoxW("), std::string::npos) << trace;
    } else {
      EXPECT_TRUE(BoxTraced(trace, row.box, row.flags)) << trace;
    }
    EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"),
              row.installs ? theme_ : std::vector<std::uint8_t>());
    EXPECT_EQ(FileBytes(ThemesDir() + L"Capital.LVKT"), std::vector<std::uint8_t>());
    EXPECT_EQ(FileBytes(ThemesDir() + L"Here.lvkt"), theme_);
  }
}

TEST_F(InstallerTest, ReplacingAnInstalledThemeNeedsTheUsersYes) {
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  WriteBytes(ThemesDir() + L"Calm.lvkt", other_theme_);
  const std::wstring question =
      L"The Theme, Calm.lvkt is already installed on your pc.\nDo you want to overwrite it?";
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    LuvekProcess process = StartTraced(L"-itheme " + Quoted(source_ + L"Calm.lvkt"));
    HWND box = WaitForWindow(process.Id(), L"#32770", kInstallerCaption, kStartTimeoutMs);
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), question);
    // Enter and Space answer No: it holds the keyboard and the default frame.
    EXPECT_EQ(FocusOf(box), GetDlgItem(box, IDNO));
    EXPECT_EQ(GetWindowLongW(GetDlgItem(box, IDNO), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    if (answer == IDYES) {
      HWND done = nullptr;
      for (int i = 0; i < 200 && (!done || done == box); ++i) {
        done = WaitForWindow(process.Id(), L"#32770", kInstallerCaption, 100);
      }
      ASSERT_TRUE(done && done != box);
      EXPECT_EQ(WindowText(GetDlgItem(done, 0xFFFF)),
                L"The Theme, Calm.lvkt has been successfully installed on your pc");
      PostMessageW(done, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    const std::string trace = Trace();
    EXPECT_TRUE(BoxTraced(trace, question, kQuestionFlags)) << trace;
    if (answer == IDNO) {
      EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), other_theme_) << "kept without a Yes";
      EXPECT_EQ(trace.find("successfully"), std::string::npos) << "nothing more after No";
    } else {
      EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme_);
    }
  }
}

TEST_F(InstallerTest, FailuresAreReportedAndEndTheProcess) {
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  const std::wstring calm = L"-itheme " + Quoted(source_ + L"Calm.lvkt");
  {
    SCOPED_TRACE("a file that cannot be opened counts as not a theme; the program starts");
    win::FileHandle held(CreateFileW((source_ + L"Calm.lvkt").c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    LuvekProcess process = StartTraced(calm);
    EXPECT_EQ(DismissBox(process.Id(), kInstallerCaption), L"Error! Invalid File.");
    EXPECT_TRUE(WaitForWindow(process.Id(), nullptr, kOverlayCaption, kStartTimeoutMs));
    EXPECT_EQ(CloseStartedProgram(process), 0u);
    EXPECT_TRUE(BoxTraced(Trace(), L"Error! Invalid File.", kErrorFlags));
  }
  {
    SCOPED_TRACE("no themes folder yet: the copy fails");
    ASSERT_TRUE(RemoveTree(ThemesDir()));
    LuvekProcess process = StartTraced(calm);
    EXPECT_EQ(DismissBox(process.Id(), kInstallerCaption),
              L"The Theme, Calm.lvkt is not installed.");
    EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_TRUE(BoxTraced(Trace(), L"The Theme, Calm.lvkt is not installed.", kErrorFlags));
    EXPECT_FALSE(win::DirectoryExists(ThemesDir())) << "the installer creates no folder";
  }
}

// The setup program makes the shared themes folder through the program itself.
TEST_F(InstallerTest, CreateThemesFolderSwitchMakesTheFolderAndEnds) {
  ASSERT_TRUE(RemoveTree(ThemesDir()));
  for (const char* state : {"missing", "there"}) {
    SCOPED_TRACE(state);
    LuvekProcess process = StartTraced(L"-createthemesfolder");
    EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_TRUE(win::DirectoryExists(ThemesDir()));
    EXPECT_EQ(Trace().find("MessageBoxW("), std::string::npos) << "ends without a word";
  }
}

// A picture viewer, the search indexer or a preview pane may have the theme open for
// reading; that is no reason to refuse it.
TEST_F(InstallerTest, ThemeOpenInAnotherProgramInstalls) {
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  win::FileHandle viewer(CreateFileW((source_ + L"Calm.lvkt").c_str(), GENERIC_READ,
                                     FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
  ASSERT_TRUE(viewer);
  LuvekProcess process = StartTraced(L"-itheme " + Quoted(source_ + L"Calm.lvkt"));
  EXPECT_EQ(DismissBox(process.Id(), kInstallerCaption),
            L"The Theme, Calm.lvkt has been successfully installed on your pc");
  EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme_);
}

// Windows takes "/" as a separator as well, so a name part cut only at "\" and ":"
// could carry "../" and land the copy beside the themes folder.
TEST_F(InstallerTest, CraftedPathsCopyOnlyIntoTheThemesFolder) {
  ASSERT_TRUE(CreateDirectoryW((source_ + L"inner").c_str(), nullptr));
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  std::wstring forward = source_ + L"Calm.lvkt";
  for (wchar_t& c : forward) {
    if (c == L'\\') c = L'/';
  }
  for (const std::wstring& path : {source_ + L"inner\\../Calm.lvkt", forward}) {
    SCOPED_TRACE(Narrow(path));
    DeleteFileW((ThemesDir() + L"Calm.lvkt").c_str());
    LuvekProcess process(L"-itheme " + Quoted(path));
    EXPECT_EQ(DismissBox(process.Id(), kInstallerCaption),
              L"The Theme, Calm.lvkt has been successfully installed on your pc");
    EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme_);
    EXPECT_FALSE(win::FileExists(AppDataDir() + L"Calm.lvkt"));
  }
}

// Every file below a folder with its size, to see what an installation changed.
void ListTree(const std::wstring& folder, std::map<std::wstring, std::uint64_t>& files) {
  WIN32_FIND_DATAW found{};
  win::FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ListTree(folder + L"\\" + name, files);
    } else {
      files[folder + L"\\" + name] =
          (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    }
  } while (FindNextFileW(search.Get(), &found));
}

// Arguments made to lead the copy astray: long paths, device names, trailing dots and
// spaces, ".." and a way round to the themes folder. Whatever happens, nothing is
// written outside the themes folder and the installed theme survives every No.
TEST_F(InstallerTest, CraftedArgumentsNeverWriteOutsideTheThemesFolder) {
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  WriteBytes(source_ + L"Keep.lvkt", theme_);
  WriteBytes(ThemesDir() + L"Keep.lvkt", other_theme_);
  std::wstring deep = source_;
  while (deep.size() < 300) deep += L"a-rather-long-folder-name\\";
  ASSERT_TRUE(win::ForceDirectories(deep));
  WriteBytes(deep + L"Deep.lvkt", theme_);
  const std::wstring long_name = std::wstring(240, L'n') + L".lvkt";
  WriteBytes(source_ + long_name, theme_);
  ASSERT_TRUE(CreateDirectoryW((source_ + L"inner").c_str(), nullptr));
  std::wstring roundabout = ThemesDir() + L"..\\Themes\\Keep.lvkt";

  const std::wstring installed = L" has been successfully installed on your pc";
  const struct {
    const char* what;
    std::wstring path;
    std::wstring box;  // the first box's text; empty for none
    int answer;
    std::wstring lands;  // the file that may appear in the themes folder
  } rows[] = {
      {"a path over 300 characters", deep + L"Deep.lvkt", L"The Theme, Deep.lvkt" + installed, IDOK,
       L"Deep.lvkt"},
      {"a name of 245 characters", source_ + long_name, L"The Theme, " + long_name + installed,
       IDOK, long_name},
      {"a device name", source_ + L"CON.lvkt", L"Error! File does not exist", IDOK, L""},
      {"a device name with a space", source_ + L"nul .lvkt", L"Error! File does not exist", IDOK,
       L""},
      {"a trailing dot", source_ + L"Calm.lvkt.", L"", 0, L""},
      {"a trailing space", source_ + L"Calm.lvkt ", L"", 0, L""},
      {"two trailing dots", source_ + L"Calm.lvkt..", L"", 0, L""},
      {"a step up", source_ + L"inner\\..\\Calm.lvkt", L"The Theme, Calm.lvkt" + installed, IDOK,
       L"Calm.lvkt"},
      {"the installed theme, reached the long way round, answered No", roundabout,
       L"The Theme, Keep.lvkt is already installed on your pc.\nDo you want to overwrite it?", IDNO,
       L""},
      {"another theme of an installed name, answered No", source_ + L"Keep.lvkt",
       L"The Theme, Keep.lvkt is already installed on your pc.\nDo you want to overwrite it?", IDNO,
       L""},
  };
  const std::wstring program_data = WithoutTrailingBackslash(CommonAppDataDir());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::map<std::wstring, std::uint64_t> before;
    ListTree(program_data, before);
    ListTree(WithoutTrailingBackslash(source_), before);

    LuvekProcess process(L"-itheme " + Quoted(row.path));
    if (!row.box.empty()) {
      HWND box = WaitForWindow(process.Id(), L"#32770", kInstallerCaption, kStartTimeoutMs);
      ASSERT_TRUE(box);
      EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), row.box);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(row.answer, BN_CLICKED), 0);
    }
    if (row.box.rfind(L"Error!", 0) == 0) {
      EXPECT_TRUE(WaitForWindow(process.Id(), nullptr, kOverlayCaption, kStartTimeoutMs));
      EXPECT_EQ(CloseStartedProgram(process), 0u);
    } else {
      EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    }

    std::map<std::wstring, std::uint64_t> after;
    ListTree(program_data, after);
    ListTree(WithoutTrailingBackslash(source_), after);
    for (const auto& [path, size] : after) {
      const auto was = before.find(path);
      if (was != before.end() && was->second == size) continue;
      EXPECT_EQ(path, ThemesDir() + row.lands) << "written: " << Narrow(path);
    }
    EXPECT_EQ(FileBytes(ThemesDir() + L"Keep.lvkt"), other_theme_) << "kept without a Yes";
    if (!row.lands.empty()) {
      EXPECT_EQ(FileBytes(ThemesDir() + row.lands), theme_);
      DeleteFileW((ThemesDir() + row.lands).c_str());
    }
  }
}

// A theme file marked read-only (copied from a CD, say) installs, and can be replaced
// by the next installation of that name.
TEST_F(InstallerTest, ReadOnlyThemeCanBeReplacedLater) {
  WriteBytes(source_ + L"Calm.lvkt", theme_);
  ASSERT_TRUE(SetFileAttributesW((source_ + L"Calm.lvkt").c_str(), FILE_ATTRIBUTE_READONLY));
  for (int answer : {0, IDYES}) {
    SCOPED_TRACE(answer ? "replacing" : "first installation");
    LuvekProcess process(L"-itheme " + Quoted(source_ + L"Calm.lvkt"));
    if (answer) {
      HWND box = WaitForWindow(process.Id(), L"#32770", kInstallerCaption, kStartTimeoutMs);
      ASSERT_TRUE(box);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
      for (int i = 0;
           i < 100 && WaitForWindow(process.Id(), L"#32770", kInstallerCaption, 100) == box; ++i) {
      }
    }
    EXPECT_EQ(DismissBox(process.Id(), kInstallerCaption),
              L"The Theme, Calm.lvkt has been successfully installed on your pc");
    EXPECT_EQ(process.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme_);
  }
  SetFileAttributesW((source_ + L"Calm.lvkt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The premultiplied pixels the overlay must show for a picture at full opacity.
std::vector<std::uint8_t> ExpectedOverlay(const std::wstring& path) {
  win::DibSection bitmap;
  PngToPremultipliedBitmap(bitmap, LoadPngFromFile(path));
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < bitmap.Height(); ++y) {
    pixels.insert(pixels.end(), bitmap.Row(y), bitmap.Row(y) + bitmap.Width() * 4);
  }
  return pixels;
}

TEST_F(InstallerTest, RunningInstanceOffersTheNewThemeAtItsNextDropDown) {
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.overlay && luvek.settings);
  HWND list = FindControl(luvek.settings, kThemeList);
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 1);

  WriteBytes(source_ + L"Calm.lvkt", theme_);
  LuvekProcess installer(L"-itheme " + Quoted(source_ + L"Calm.lvkt"));
  EXPECT_EQ(DismissBox(installer.Id(), kInstallerCaption),
            L"The Theme, Calm.lvkt has been successfully installed on your pc");
  EXPECT_EQ(installer.WaitForExit(kExitTimeoutMs), 0u) << "installs beside a running instance";

  EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 1) << "the folder is not watched";
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
  wchar_t entry[64] = {};
  SendMessageW(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, L"Calm");

  // Choosing it changes the overlay's size and picture at once.
  SendMessageW(list, CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kThemeList, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  RECT bounds{};
  GetWindowRect(luvek.overlay, &bounds);
  ASSERT_EQ(bounds.right - bounds.left, 32);
  ASSERT_EQ(bounds.bottom - bounds.top, 32);
  const std::vector<std::uint8_t> expected = ExpectedOverlay(ThemesDir() + L"Calm.lvkt");
  std::vector<std::uint8_t> shown;
  for (int i = 0; i < 50; ++i) {
    shown = CaptureScreen(bounds.left, bounds.top, 32, 32);
    bool same = shown.size() == expected.size();
    for (std::size_t p = 0; same && p < expected.size(); p += 4) {
      same = shown[p] == expected[p] && shown[p + 1] == expected[p + 1] &&
             shown[p + 2] == expected[p + 2];
    }
    if (same) break;
    Sleep(100);
  }
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t p = 0; p < expected.size(); p += 4) {
    ASSERT_EQ(shown[p], expected[p]) << "pixel " << p / 4;
    ASSERT_EQ(shown[p + 1], expected[p + 1]) << "pixel " << p / 4;
    ASSERT_EQ(shown[p + 2], expected[p + 2]) << "pixel " << p / 4;
  }
  PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(luvek.process.WaitForExit(kExitTimeoutMs), 0u);
  EXPECT_EQ(Stored(L"themeid"), L"Calm");
}

}  // namespace
}  // namespace luvek::test
