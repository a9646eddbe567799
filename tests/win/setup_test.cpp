// The setup program and its uninstaller, run silently as a user's script would, in a
// prefix of their own: what they put in place, what they leave, and a Luvek that runs
// while they work.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui_helpers.h"
#include "process_helpers.h"
#include "settings/settings_store.h"
#include "settings/settings_window.h"
#include "themes/theme_folders.h"
#include "win/com.h"
#include "win/files.h"
#include "win/handles.h"

namespace luvek::test {
namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Luvek";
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
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
      process_.Reset(info.hProcess);
      CloseHandle(info.hThread);
      id_ = info.dwProcessId;
    }
  }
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

// The uninstaller hands its work to a copy of itself in the temporary folder and ends
// at once, so its result is awaited by what it does.
bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    Sleep(100);
  }
  return done();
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

  const struct {
    const wchar_t* name;
    std::wstring value;
  } entry[] = {
      {L"DisplayName", L"Luvek"},
      {L"DisplayVersion", L"1.1.0"},
      {L"Publisher", L"Marlowind"},
      {L"DisplayIcon", Quoted(exe) + L",0"},
      {L"InstallLocation", InstallFolder()},
      {L"UninstallString", Quoted(InstallFolder() + L"\\uninstall.exe")},
      {L"QuietUninstallString", Quoted(InstallFolder() + L"\\uninstall.exe") + L" /S"},
      {L"NoModify", L"REG_DWORD 1"},
      {L"NoRepair", L"REG_DWORD 1"},
  };
  for (const auto& e : entry) {
    EXPECT_EQ(Stored(kUninstallKey, e.name), e.value) << std::string(e.name, e.name + wcslen(e.name));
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

TEST_F(SetupTest, InstallingOverARunningLuvekEndsItAndKeepsItsSettings) {
  Install();
  ClearStoredSettings();
  StoreText(kShowSplashValue, L"False");
  Program luvek(Quoted(InstalledExe()));
  HWND settings = WaitForWindow(luvek.Id(), kSettingsClassName, nullptr, kStartTimeoutMs);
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
}

TEST_F(SetupTest, UninstallKeepsThemesAndSettingsUnlessAskedToRemoveThem) {
  Install();
  ClearStoredSettings();
  StoreText(kShowSplashValue, L"False");
  StoreText(kThemeIdValue, L"Calm");
  ASSERT_TRUE(win::DirectoryExists(ThemesDir()));
  const std::vector<std::uint8_t> theme = FileBytes(WindowsPathFromEnv(L"LUVEK_SAMPLE_THEME"));
  {
    win::FileHandle file(CreateFileW((ThemesDir() + L"Calm.lvkt").c_str(), GENERIC_WRITE, 0,
                                     nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), theme.data(), static_cast<DWORD>(theme.size()), &written, nullptr);
  }
  {
    SCOPED_TRACE("a running Luvek with its Run entry, themes kept");
    Program luvek(Quoted(InstalledExe()));
    ASSERT_TRUE(WaitForWindow(luvek.Id(), kSettingsClassName, nullptr, kStartTimeoutMs));
    ASSERT_EQ(RunToEnd(Quoted(InstallFolder() + L"\\uninstall.exe") + L" /S"), 0u);
    EXPECT_TRUE(WaitUntil([] {
      return !win::DirectoryExists(InstallFolder()) && !KeyExists(kUninstallKey) &&
             Stored(kRunKey, kRunValueName) == L"missing";
    }));
    EXPECT_EQ(luvek.WaitForExit(0), 0u) << "ended as Exit ends it";
    ExpectProgramRemoved();
    EXPECT_EQ(FileBytes(ThemesDir() + L"Calm.lvkt"), theme);
    EXPECT_EQ(Stored(kThemeIdValue), L"Calm");
  }
  {
    SCOPED_TRACE("the box ticked: nothing of ours is left");
    Install();
    ASSERT_EQ(RunToEnd(Quoted(InstallFolder() + L"\\uninstall.exe") + L" /S /REMOVEDATA"), 0u);
    EXPECT_TRUE(WaitUntil([] {
      return !win::DirectoryExists(AppDataDir()) && !KeyExists(kSettingsKey) &&
             !KeyExists(kUninstallKey);
    }));
    ExpectProgramRemoved();
    EXPECT_FALSE(win::DirectoryExists(AppDataDir()));
    EXPECT_FALSE(KeyExists(kSettingsKey));
    EXPECT_FALSE(KeyExists(L"Software\\Marlowind"));
  }
}

}  // namespace
}  // namespace luvek::test
