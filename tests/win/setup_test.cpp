// The setup program and its uninstaller, run silently as a user's script would, in a
// prefix of their own: what they put in place, what they leave, and a Luvek that runs
// while they work.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "ui/settings_window.h"
#include "win/com.h"
#include "win/files.h"
#include "win/handles.h"

namespace luvek::test {
namespace {

constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Luvek";
constexpr wchar_t kClassesKey[] = L"Software\\Classes";
constexpr wchar_t kInstallerCaption[] = L"Luvek Text Theme Installer";
constexpr DWORD kSetupTimeoutMs = 60000;

std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

std::wstring InstallFolder() { return KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Luvek"; }
std::wstring InstalledExe() { return InstallFolder() + L"\\luvek.exe"; }
std::wstring Shortcut() { return KnownFolder(CSIDL_PROGRAMS) + L"\\Luvek.lnk"; }
std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

bool KeyExists(const std::wstring& path) {
  win::RegKey key;
  return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

std::vector<std::uint8_t> FileBytes(const std::wstring& path) {
  try {
    return win::ReadWholeFile(path, 64u << 20);
  } catch (const std::exception&) {
    return {};
  }
}

// A started program; ended by force if it is still running when the object goes.
class Program {
 public:
  explicit Program(const std::wstring& command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring line = command_line;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
      process_.Reset(info.hProcess);
      CloseHandle(info.hThread);
      id_ = info.dwProcessId;
    }
  }
  // One that something else started.
  explicit Program(DWORD running_id)
      : process_(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION,
                             FALSE, running_id)),
        id_(running_id) {}
  Program(Program&&) = default;
  ~Program() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.Get(), 1);
    }
  }
  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  // The exit code, or STILL_ACTIVE when it has not ended in time.
  DWORD WaitForExit(DWORD timeout_ms) {
    if (!process_ || WaitForSingleObject(process_.Get(), timeout_ms) != WAIT_OBJECT_0) {
      return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
  }

 private:
  win::KernelHandle process_;
  DWORD id_ = 0;
};

DWORD RunToEnd(const std::wstring& command_line) {
  Program program(command_line);
  return program.WaitForExit(kSetupTimeoutMs);
}

// Every process in a snapshot of the system's processes.
template <typename Visit>
void ForEachProcess(Visit visit) {
  win::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!snapshot || !Process32FirstW(snapshot.Get(), &entry)) return;
  do {
    visit(entry);
  } while (Process32NextW(snapshot.Get(), &entry));
}

// The processes still running the program file `exe`.
std::vector<DWORD> ProcessesRunning(const std::wstring& exe) {
  std::vector<DWORD> found;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    win::KernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ProcessID));
    wchar_t image[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT &&
        QueryFullProcessImageNameW(process.Get(), 0, image, &length) &&
        CompareStringOrdinal(image, static_cast<int>(length), exe.c_str(),
                             static_cast<int>(exe.size()), TRUE) == CSTR_EQUAL) {
      found.push_back(entry.th32ProcessID);
    }
  });
  return found;
}

// The uninstaller hands its work to a copy of itself in the temporary folder and ends
// at once; the copy, its child, is awaited too, so that everything the uninstall does
// has been done. The copy's exit code, or STILL_ACTIVE when one of them did not end.
DWORD Uninstall(const std::wstring& switches) {
  Program uninstaller(Quoted(InstallFolder() + L"\\uninstall.exe") + L" /S" + switches);
  DWORD code = uninstaller.WaitForExit(kSetupTimeoutMs);
  if (code != 0) return code;
  std::vector<DWORD> copies;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    if (entry.th32ParentProcessID == uninstaller.Id()) copies.push_back(entry.th32ProcessID);
  });
  for (DWORD id : copies) {
    Program copy(id);
    code = copy.WaitForExit(kSetupTimeoutMs);
    if (code != 0) return code;
  }
  return code;
}

void WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

bool IsFolderLink(const std::wstring& path) {
  const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & link) == link;
}

constexpr DWORD kHostProgramTimeoutMs = 10000;

// A symbolic link of the host system at `link`, to the folder `target`. Wine 8 can
// make neither a junction nor a symbolic link (FSCTL_SET_REPARSE_POINT is not
// supported, CreateSymbolicLinkW does nothing), but it shows a host link to a folder
// as Windows shows either: a folder with FILE_ATTRIBUTE_REPARSE_POINT, whose listing
// is the target's.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target) {
  const std::wstring host_link = HostPath(link);
  const std::wstring host_target = HostPath(target);
  return !host_link.empty() && !host_target.empty() &&
         StartHostProgram(L"/usr/bin/ln -sT " + Quoted(host_target) + L" " + Quoted(host_link)) &&
         PumpMessagesUntil([&] { return IsFolderLink(link); }, kHostProgramTimeoutMs);
}

bool NameExists(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  return static_cast<bool>(win::FindHandle(FindFirstFileW(path.c_str(), &found)));
}

// Removes the link alone, also one whose target has gone: unlink never removes a
// folder, nor what a link points to.
bool RemoveFolderLink(const std::wstring& link) {
  const std::wstring host_link = HostPath(link);
  return !host_link.empty() && StartHostProgram(L"/usr/bin/unlink " + Quoted(host_link)) &&
         PumpMessagesUntil([&] { return !NameExists(link); }, kHostProgramTimeoutMs);
}

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  return std::wstring(temp, length);
}

std::wstring ShortcutTarget(const std::wstring& link) {
  win::ComPtr<IShellLinkW> shell_link;
  win::ComPtr<IPersistFile> file;
  wchar_t target[MAX_PATH] = {};
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(shell_link.Put()))) ||
      FAILED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
      FAILED(file->Load(link.c_str(), STGM_READ)) ||
      FAILED(shell_link->GetPath(target, MAX_PATH, nullptr, 0))) {
    return L"(no shortcut)";
  }
  return target;
}

class SetupTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { setup_ = WindowsPathFromEnv(L"LUVEK_SETUP"); }

  void SetUp() override { ASSERT_FALSE(setup_.empty()) << "LUVEK_SETUP names no setup program"; }

  static void Install() { ASSERT_EQ(RunToEnd(Quoted(setup_) + L" /S"), 0u); }

  // Everything of ours but the themes and the settings is gone.
  static void ExpectProgramRemoved() {
    EXPECT_FALSE(win::DirectoryExists(InstallFolder()));
    EXPECT_FALSE(win::FileExists(Shortcut()));
    EXPECT_FALSE(KeyExists(std::wstring(kClassesKey) + L"\\Luvek.Theme"));
    EXPECT_FALSE(KeyExists(std::wstring(kClassesKey) + L"\\.lvkt"));
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_EQ(Stored(kRunKey, kRunValueName), L"missing");
  }

  static std::wstring setup_;
};

std::wstring SetupTest::setup_;

TEST_F(SetupTest, SilentInstallPutsEverythingInPlace) {
  ASSERT_TRUE(RemoveTree(AppDataDir()));
  Install();
  const std::wstring exe = InstalledExe();
  EXPECT_FALSE(FileBytes(exe).empty());
  EXPECT_EQ(FileBytes(exe), FileBytes(WindowsPathFromEnv(L"LUVEK_PACKAGED_EXE")));
  EXPECT_TRUE(win::FileExists(InstallFolder() + L"\\uninstall.exe"));
  EXPECT_EQ(ShortcutTarget(Shortcut()), exe);
  EXPECT_TRUE(win::DirectoryExists(ThemesDir())) << "made at install time";
  EXPECT_TRUE(ProcessesRunning(exe).empty()) << "no Luvek ran before, so none was started";

  const struct {
    const wchar_t* name;
    std::wstring value;
  } entry[] = {
      {L"DisplayName", L"Luvek"},
      {L"DisplayVersion", L"" LUVEK_SETUP_VERSION},  // project()'s, in CMakeLists.txt
      {L"Publisher", L"Marlowind"},
      {L"DisplayIcon", Quoted(exe) + L",0"},
      {L"InstallLocation", InstallFolder()},
      {L"UninstallString", Quoted(InstallFolder() + L"\\uninstall.exe")},
      {L"QuietUninstallString", Quoted(InstallFolder() + L"\\uninstall.exe") + L" /S"},
      {L"URLInfoAbout", L"" LUVEK_WEBSITE_URL},
      {L"HelpLink", L"" LUVEK_HELP_URL},
      {L"NoModify", L"REG_DWORD 1"},
      {L"NoRepair", L"REG_DWORD 1"},
  };
  for (const auto& e : entry) {
    EXPECT_EQ(Stored(kUninstallKey, e.name), e.value)
        << std::string(e.name, e.name + wcslen(e.name));
  }
  const std::wstring size = Stored(kUninstallKey, L"EstimatedSize");
  ASSERT_EQ(size.rfind(L"REG_DWORD ", 0), 0u) << "EstimatedSize is a number of KiB";
  const unsigned long kib = std::stoul(size.substr(10));
  EXPECT_GE(kib * 1024, FileBytes(exe).size());
  EXPECT_LT(kib, 4096u);

  const std::wstring classes = kClassesKey;
  EXPECT_EQ(Stored((classes + L"\\.lvkt").c_str(), L""), L"Luvek.Theme");
  EXPECT_EQ(Stored((classes + L"\\Luvek.Theme").c_str(), L""), L"Luvek Text Theme");
  EXPECT_EQ(Stored((classes + L"\\Luvek.Theme\\DefaultIcon").c_str(), L""), Quoted(exe) + L",0");
  EXPECT_EQ(Stored((classes + L"\\Luvek.Theme\\shell\\open\\command").c_str(), L""),
            Quoted(exe) + L" -itheme \"%1\"");
}

// Wine's shell does not read per-user classes, so the stored command is run as the
// shell would run it for a double-clicked file.
TEST_F(SetupTest, OpeningAThemeFileInstallsIt) {
  ASSERT_TRUE(RemoveTree(AppDataDir()));
  Install();
  const std::wstring source = WindowsPathFromEnv(L"LUVEK_SAMPLE_THEME");
  ASSERT_TRUE(win::FileExists(source));
  std::wstring command =
      Stored((std::wstring(kClassesKey) + L"\\Luvek.Theme\\shell\\open\\command").c_str(), L"");
  const std::size_t placeholder = command.find(L"%1");
  ASSERT_NE(placeholder, std::wstring::npos) << std::string(command.begin(), command.end());
  command.replace(placeholder, 2, source);

  Program open(command);
  ASSERT_TRUE(open.Started());
  EXPECT_EQ(DismissBox(open.Id(), kInstallerCaption),
            L"The Theme, Drink water.lvkt has been successfully installed on your pc");
  EXPECT_EQ(open.WaitForExit(kSetupTimeoutMs), 0u);
  EXPECT_EQ(FileBytes(ThemesDir() + L"Drink water.lvkt"), FileBytes(source));
}

// A silent upgrade, as an updater or a script runs it: the Luvek it ends is started
// again from the new program file, with the settings it saved on the way out.
TEST_F(SetupTest, SilentUpgradeEndsARunningLuvekKeepsItsSettingsAndStartsItAgain) {
  Install();
  ClearStoredSettings();
  StoreText(kShowSplashValue, L"False");
  Program luvek(Quoted(InstalledExe()));
  HWND settings = WaitForSettingsWindow(luvek.Id());
  ASSERT_TRUE(settings);
  ASSERT_TRUE(WaitForWindow(luvek.Id(), nullptr, L"Luvek Mark", kStartTimeoutMs));
  HWND tracker = FindControl(settings, kOpacityTracker);
  SendMessageW(tracker, TBM_SETPOS, TRUE, 123);
  SendMessageW(settings, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 123),
               reinterpret_cast<LPARAM>(tracker));
  ASSERT_EQ(OpacityShown(settings), 123);

  Install();
  EXPECT_EQ(luvek.WaitForExit(0), 0u) << "setup waited for Luvek to end as Exit ends it";
  EXPECT_EQ(Stored(kOpacityValue), L"123") << "the settings were saved on the way out";
  EXPECT_EQ(FileBytes(InstalledExe()), FileBytes(WindowsPathFromEnv(L"LUVEK_PACKAGED_EXE")));

  // Started before the setup ended, so it is there at once.
  std::vector<Program> started;
  for (DWORD id : ProcessesRunning(InstalledExe())) started.emplace_back(id);
  ASSERT_EQ(started.size(), 1u) << "the Luvek that was running is started again";
  const DWORD id = started.front().Id();
  HWND settings_again = WaitForSettingsWindow(id);
  ASSERT_TRUE(settings_again);
  ASSERT_TRUE(WaitForWindow(id, nullptr, L"Luvek Mark", kStartTimeoutMs));
  EXPECT_EQ(OpacityShown(settings_again), 123);
}

TEST_F(SetupTest, UninstallKeepsThemesAndSettingsByDefault) {
  Install();
  ClearStoredSettings();
  StoreText(kShowSplashValue, L"False");
  StoreText(kThemeIdValue, L"Calm");
  ASSERT_TRUE(win::DirectoryExists(ThemesDir()));
  const std::vector<std::uint8_t> theme = FileBytes(WindowsPathFromEnv(L"LUVEK_SAMPLE_THEME"));
  WriteBytes(ThemesDir() + L"Calm.lvkt", theme);

  Program luvek(Quoted(InstalledExe()));
  ASSERT_TRUE(WaitForWindow(luvek.Id(), kSettingsClassName, nullptr, kStartTimeoutMs));
  ASSERT_EQ(Uninstall(L""), 0u);
  EXPECT_EQ(luvek.WaitForExit(0), 0u) << "ended as Exit ends it";
  ExpectProgramRemoved();
  EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme);
  EXPECT_EQ(Stored(kThemeIdValue), L"Calm");
}

// The settings are this user's; the themes folder is shared by every user of the PC,
// so each goes only by a switch (a tick) of its own.
TEST_F(SetupTest, UninstallRemovesTheSettingsAndTheSharedThemesEachByItsOwnSwitch) {
  const struct {
    const wchar_t* switches;
    bool settings_removed;
    bool themes_removed;
  } cases[] = {
      {L" /REMOVEDATA", true, false},
      {L" /REMOVETHEMES", false, true},
      {L" /REMOVEDATA /REMOVETHEMES", true, true},
  };
  const std::vector<std::uint8_t> theme = FileBytes(WindowsPathFromEnv(L"LUVEK_SAMPLE_THEME"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.switches, c.switches + wcslen(c.switches)));
    Install();
    ClearStoredSettings();
    StoreText(kThemeIdValue, L"Calm");
    WriteBytes(ThemesDir() + L"Calm.lvkt", theme);

    ASSERT_EQ(Uninstall(c.switches), 0u);
    ExpectProgramRemoved();
    if (c.settings_removed) {
      EXPECT_FALSE(KeyExists(kSettingsKey));
      EXPECT_FALSE(KeyExists(L"Software\\Marlowind"));
    } else {
      EXPECT_EQ(Stored(kThemeIdValue), L"Calm");
    }
    if (c.themes_removed) {
      EXPECT_FALSE(win::DirectoryExists(AppDataDir()));
    } else {
      EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme);
    }
  }
}

// Every user may write to the shared folder, so a link there could lead the removal
// of the themes into this user's own files: a link goes by itself, never entered.
TEST_F(SetupTest, RemovingTheThemesNeverFollowsALinkOutOfTheSharedFolder) {
  const struct {
    const char* where;
    std::wstring link;
    bool theme_beside_link;
  } cases[] = {
      {"a link in the themes folder", ThemesDir() + L"Elsewhere", true},
      {"the shared folder itself a link", WithoutTrailingBackslash(AppDataDir()), false},
  };
  const std::wstring outside = TempFolder() + L"luvek-setup-outside";
  const std::vector<std::uint8_t> theme = FileBytes(WindowsPathFromEnv(L"LUVEK_SAMPLE_THEME"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Install();
    ASSERT_TRUE(RemoveTree(outside));
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    WriteBytes(outside + L"\\Kept.lvkt", theme);
    if (c.theme_beside_link) {
      WriteBytes(ThemesDir() + L"Calm.lvkt", theme);
    } else {
      ASSERT_TRUE(RemoveTree(AppDataDir()));
    }
    ASSERT_TRUE(MakeFolderLink(c.link, outside)) << "seen as a junction or symbolic link would be";

    EXPECT_EQ(Uninstall(L" /REMOVETHEMES"), 0u);
    ExpectProgramRemoved();
    EXPECT_EQ(FileBytes(outside + L"\\Kept.lvkt"), theme) << "what the link points to stays";
    if (c.theme_beside_link) {
      EXPECT_FALSE(win::FileExists(ThemesDir() + L"Calm.lvkt")) << "the rest went";
    }

    // Windows removes the link itself; Wine cannot remove a host link.
    EXPECT_TRUE(RemoveFolderLink(c.link));
    EXPECT_TRUE(RemoveTree(AppDataDir()));
    EXPECT_TRUE(RemoveTree(outside));
  }
}

// The MSI for every user says so here; the setup for one user then has nothing to do.
constexpr wchar_t kMachineInstallKey[] = L"Software\\Marlowind\\Luvek\\Installed";

// Where Luvek is installed for every user or a newer one for this user, a silent setup
// changes nothing and says why in its exit code; a note left by a removed copy stops
// nothing.
TEST_F(SetupTest, SetupStopsWhereLuvekIsInstalledForEveryUserOrIsNewer) {
  const struct {
    const char* where;
    std::wstring machine_program;    // the MSI's note of its program, none when empty
    std::wstring installed_version;  // this user's installed version, none when empty
    DWORD exit_code;
  } cases[] = {
      {"installed for every user", KnownFolder(CSIDL_SYSTEM) + L"\\notepad.exe", L"", 3},
      {"a newer version installed for this user", L"", L"99.0.0", 4},
      {"the note of a copy for every user that is gone", L"C:\\Program Files\\Gone\\luvek.exe", L"",
       0},
      {"an older version installed for this user", L"", L"0.9.0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    if (win::FileExists(InstallFolder() + L"\\uninstall.exe")) ASSERT_EQ(Uninstall(L""), 0u);
    ASSERT_FALSE(win::DirectoryExists(InstallFolder()));
    if (!c.machine_program.empty()) {
      ASSERT_EQ(
          RegSetKeyValueW(HKEY_LOCAL_MACHINE, kMachineInstallKey, L"Program", REG_SZ,
                          c.machine_program.c_str(),
                          static_cast<DWORD>((c.machine_program.size() + 1) * sizeof(wchar_t))),
          ERROR_SUCCESS);
    }
    if (!c.installed_version.empty()) {
      ASSERT_EQ(
          RegSetKeyValueW(HKEY_CURRENT_USER, kUninstallKey, L"DisplayVersion", REG_SZ,
                          c.installed_version.c_str(),
                          static_cast<DWORD>((c.installed_version.size() + 1) * sizeof(wchar_t))),
          ERROR_SUCCESS);
    }

    EXPECT_EQ(RunToEnd(Quoted(setup_) + L" /S"), c.exit_code);
    if (c.exit_code != 0) {
      EXPECT_FALSE(win::DirectoryExists(InstallFolder())) << "nothing installed";
      EXPECT_EQ(Stored(kUninstallKey, L"DisplayVersion"),
                c.installed_version.empty() ? L"missing" : c.installed_version);
    } else {
      EXPECT_TRUE(win::FileExists(InstalledExe()));
      EXPECT_EQ(Stored(kUninstallKey, L"DisplayVersion"), L"" LUVEK_SETUP_VERSION);
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMachineInstallKey);
    if (win::FileExists(InstallFolder() + L"\\uninstall.exe")) EXPECT_EQ(Uninstall(L""), 0u);
    RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
  }
}

// Run by hand over a newer Luvek, an older setup asks first, No by default; No changes
// nothing.
TEST_F(SetupTest, AnOlderSetupAsksBeforeItReplacesANewerLuvek) {
  if (win::FileExists(InstallFolder() + L"\\uninstall.exe")) ASSERT_EQ(Uninstall(L""), 0u);
  const std::wstring newer = L"99.0.0";
  ASSERT_EQ(
      RegSetKeyValueW(HKEY_CURRENT_USER, kUninstallKey, L"DisplayVersion", REG_SZ, newer.c_str(),
                      static_cast<DWORD>((newer.size() + 1) * sizeof(wchar_t))),
      ERROR_SUCCESS);
  Program setup(Quoted(setup_));
  ASSERT_TRUE(setup.Started());
  HWND box = WaitForWindow(setup.Id(), L"#32770", L"Luvek Setup", 20000);
  ASSERT_TRUE(box) << "no question";
  EXPECT_NE(WindowText(GetDlgItem(box, 0xFFFF)).find(L"Luvek 99.0.0 is installed"),
            std::wstring::npos);
  HWND no = GetDlgItem(box, IDNO);
  ASSERT_TRUE(no);
  EXPECT_TRUE(GetWindowLongW(no, GWL_STYLE) & BS_DEFPUSHBUTTON) << "No is the default";
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
  EXPECT_EQ(setup.WaitForExit(kSetupTimeoutMs), 4u);
  EXPECT_FALSE(win::DirectoryExists(InstallFolder()));
  EXPECT_EQ(Stored(kUninstallKey, L"DisplayVersion"), newer);
  RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
}

// The Run entry of another copy (the MSI's for every user) still starts that copy after
// this one is removed.
TEST_F(SetupTest, UninstallLeavesARunEntryOfAnotherCopy) {
  Install();
  const std::wstring other = L"\"C:\\Program Files\\Luvek\\luvek.exe\"";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, REG_SZ, other.c_str(),
                            static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  EXPECT_EQ(Uninstall(L""), 0u);
  EXPECT_EQ(Stored(kRunKey, kRunValueName), other);
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName);
}

// Every user may change the shared folder: one that a link leads elsewhere is never made
// there, with those rights, whoever asks.
TEST_F(SetupTest, TheSharedThemesFolderIsNeverMadeThroughALink) {
  Install();
  const std::wstring outside = TempFolder() + L"luvek-setup-elsewhere";
  ASSERT_TRUE(RemoveTree(AppDataDir()));
  ASSERT_TRUE(RemoveTree(outside));
  ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
  const std::wstring link = WithoutTrailingBackslash(AppDataDir());
  ASSERT_TRUE(MakeFolderLink(link, outside)) << "seen as a junction or symbolic link would be";

  EXPECT_EQ(RunToEnd(Quoted(InstalledExe()) + L" -createthemesfolder"), 0u)
      << "a setup waits for it: no box";
  EXPECT_FALSE(win::DirectoryExists(outside + L"\\Themes")) << "nothing made where the link points";

  EXPECT_TRUE(RemoveFolderLink(link));
  EXPECT_TRUE(RemoveTree(outside));
  EXPECT_EQ(Uninstall(L""), 0u);
}

}  // namespace
}  // namespace luvek::test
