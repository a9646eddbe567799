// The themes folder and the all-users folder when they are not what they should be:
// missing, a file, refusing writes, or not obtainable at all. The program starts with
// the built-in theme, and the installer says what happened.
#include <windows.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <utility>
#include <vector>

#include "overlay/overlay_win.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "ui/settings_window.h"
#include "win/controls.h"
#include "win/files.h"

extern "C" decltype(&SHGetFolderPathW) __imp_SHGetFolderPathW;
extern "C" decltype(&CopyFileExW) __imp_CopyFileExW;
extern "C" decltype(&CreateFileW) __imp_CreateFileW;
extern "C" decltype(&MoveFileExW) __imp_MoveFileExW;
extern "C" decltype(&CreateDirectoryW) __imp_CreateDirectoryW;

namespace luvek::test {
namespace {

constexpr wchar_t kInstallerCaption[] = L"Luvek Text Theme Installer";

std::wstring WithoutTrailingBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return std::wstring(temp) + name + L"\\";
}

class FolderFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    StoreText(kShowSplashValue, L"False");
    StoreText(kThemeIdValue, L"Calm");
    RemoveTree(ThemesDir());
    source_ = TempFolder(L"luvek-faults");
    RemoveTree(source_);
    ASSERT_TRUE(win::ForceDirectories(source_));
    ASSERT_TRUE(CopyFileW((WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\basn6a08.png").c_str(),
                          (source_ + L"Calm.lvkt").c_str(), FALSE));
  }
  void TearDown() override {
    DeleteFileW(WithoutTrailingBackslash(ThemesDir()).c_str());
    RemoveTree(ThemesDir());
    RemoveTree(source_);
    ClearStoredSettings();
  }

  std::wstring source_;
};

// A file where the themes folder should be: the program starts with the built-in
// theme and only "Default" to choose, and an install is refused without harm.
TEST_F(FolderFaultsTest, FileInPlaceOfTheThemesFolder) {
  ASSERT_TRUE(win::ForceDirectories(AppDataDir()));
  const std::wstring blocker = WithoutTrailingBackslash(ThemesDir());
  {
    win::FileHandle file(CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
  }
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.overlay && luvek.settings);
  RECT bounds{};
  GetWindowRect(luvek.overlay, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 150) << "the built-in theme";
  HWND list = FindControl(luvek.settings, kThemeList);
  EXPECT_EQ(win::ComboItemCount(list), 1);
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(win::ComboItemCount(list), 1);

  LuvekProcess installer(L"-itheme \"" + source_ + L"Calm.lvkt\"");
  EXPECT_EQ(DismissBox(installer.Id(), kInstallerCaption),
            L"The Theme, Calm.lvkt is not installed.");
  EXPECT_EQ(installer.WaitForExit(20000), 0u);
  EXPECT_TRUE(win::FileExists(blocker)) << "the file is left as it was";

  PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(luvek.process.WaitForExit(20000), 0u);
}

// Where the copy cannot be written (no write access to the all-users folder, a file in
// use, a folder of the theme's name), the installer says so and leaves no part-copy.
TEST_F(FolderFaultsTest, WritesRefusedInTheThemesFolder) {
  ASSERT_TRUE(win::ForceDirectories(ThemesDir()));
  static DWORD refusal = 0;
  const auto copy_refused = [](const wchar_t*, const wchar_t*, LPPROGRESS_ROUTINE, void*, BOOL*,
                               DWORD) -> BOOL {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  };
  const auto move_refused = [](const wchar_t*, const wchar_t*, DWORD) -> BOOL {
    SetLastError(refusal);
    return FALSE;
  };
  const std::wstring calm = source_ + L"Calm.lvkt";
  {
    SCOPED_TRACE("no write access");
    ImportOverride<decltype(&CopyFileExW)> refuse(__imp_CopyFileExW, +copy_refused);
    ErrorBoxWatch boxes;
    EXPECT_FALSE(InstallTheme(calm));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), L"The Theme, Calm.lvkt is not installed.");
  }
  for (DWORD error : {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}) {
    SCOPED_TRACE(error);
    refusal = error;
    ImportOverride<decltype(&MoveFileExW)> refuse(__imp_MoveFileExW, +move_refused);
    ErrorBoxWatch boxes;
    EXPECT_FALSE(InstallTheme(calm));
    EXPECT_EQ(boxes.LastText(), L"The Theme, Calm.lvkt is not installed.");
  }
  {
    SCOPED_TRACE("a folder of the theme's name");
    ASSERT_TRUE(CreateDirectoryW((ThemesDir() + L"Calm.lvkt").c_str(), nullptr));
    ErrorBoxWatch boxes;
    EXPECT_FALSE(InstallTheme(calm));
    EXPECT_EQ(boxes.LastText(), L"The Theme, Calm.lvkt is not installed.");
    EXPECT_TRUE(win::DirectoryExists(ThemesDir() + L"Calm.lvkt"));
  }
  WIN32_FIND_DATAW found{};
  win::FindHandle search(FindFirstFileW((ThemesDir() + L"*.tmp").c_str(), &found));
  EXPECT_FALSE(search) << "a part-copy was left behind: "
                       << std::string(found.cFileName, found.cFileName + wcslen(found.cFileName));
}

// Whether the descriptor allows BUILTIN\Users to modify, inherited by everything below.
bool LetsUsersModify(const SECURITY_ATTRIBUTES* security) {
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!security || !security->lpSecurityDescriptor ||
      !GetSecurityDescriptorDacl(security->lpSecurityDescriptor, &present, &dacl, &defaulted) ||
      !present || !dacl) {
    return false;
  }
  BYTE users[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(users);
  if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size)) return false;
  const DWORD modify = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
  const BYTE inherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
        (allowed->Header.AceFlags & (inherited | INHERIT_ONLY_ACE)) == inherited &&
        (allowed->Mask & modify) == modify &&
        EqualSid(const_cast<DWORD*>(&allowed->SidStart), users)) {
      return true;
    }
  }
  return false;
}

// The first user to start Luvek creates the all-users themes folder; a second user
// must be able to replace the themes in it. Wine keeps no folder permissions, so what
// is checked is the descriptor the folders are created with.
TEST_F(FolderFaultsTest, ThemesFolderLetsEveryUserChangeItsThemes) {
  static std::vector<std::pair<std::wstring, bool>> created;
  static decltype(&CreateDirectoryW) real_create = nullptr;
  created.clear();
  const auto capture = [](const wchar_t* path, SECURITY_ATTRIBUTES* security) -> BOOL {
    created.emplace_back(path, LetsUsersModify(security));
    return real_create(path, security);
  };
  ASSERT_TRUE(RemoveTree(AppDataDir()));
  ImportOverride<decltype(&CreateDirectoryW)> watch(__imp_CreateDirectoryW, +capture);
  real_create = watch.Real();

  ASSERT_TRUE(CreateThemesFolder());
  EXPECT_TRUE(win::DirectoryExists(ThemesDir()));
  const std::vector<std::pair<std::wstring, bool>> expected = {
      {WithoutTrailingBackslash(AppDataDir()), true},
      {WithoutTrailingBackslash(ThemesDir()), true}};
  EXPECT_EQ(created, expected);

  created.clear();
  ASSERT_TRUE(CreateThemesFolder());
  EXPECT_TRUE(created.empty()) << "a folder that exists keeps its permissions";
}

// Without an all-users folder every theme path is relative to the current folder:
// the program still starts, and finds and installs themes there when it can.
TEST_F(FolderFaultsTest, AllUsersFolderNotObtainable) {
  const auto no_folder = [](HWND, int, HANDLE, DWORD, wchar_t*) -> HRESULT { return E_FAIL; };
  ImportOverride<decltype(&SHGetFolderPathW)> refuse(__imp_SHGetFolderPathW, +no_folder);
  EXPECT_EQ(CommonAppDataDir(), L"");
  EXPECT_EQ(ThemesDir(), L"Luvek\\Themes\\");

  const std::wstring current = TempFolder(L"luvek-current");
  RemoveTree(current);
  ASSERT_TRUE(win::ForceDirectories(current));
  wchar_t saved[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH + 1, saved);
  ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
  {
    ErrorBoxWatch boxes;
    EXPECT_FALSE(InstallTheme(source_ + L"Calm.lvkt"));
    EXPECT_EQ(boxes.LastText(), L"The Theme, Calm.lvkt is not installed.") << "no folder here yet";
  }
  {
    InProcessProgram window;
    EXPECT_EQ(window.Overlay().Width(), 150) << "the built-in theme";
  }
  ASSERT_TRUE(win::ForceDirectories(current + L"Luvek\\Themes"));
  {
    ErrorBoxWatch boxes;
    EXPECT_TRUE(InstallTheme(source_ + L"Calm.lvkt"));
    EXPECT_EQ(boxes.LastText(), L"The Theme, Calm.lvkt has been successfully installed on your pc");
  }
  EXPECT_TRUE(win::FileExists(current + L"Luvek\\Themes\\Calm.lvkt"));
  {
    InProcessProgram window;
    EXPECT_EQ(window.Overlay().Width(), 32) << "the saved theme, found in the relative folder";
  }
  SetCurrentDirectoryW(saved);
  RemoveTree(current);
}

// Every user may write to the shared themes folder, so a file or link may wait at a
// part-file's name: it is never opened, followed or replaced. Wine makes no links, so
// a file stands in, planted at the name the part-file once always had, and at the first
// random name tried (as if another user had got there first).
std::vector<std::wstring> g_planted;
DWORD g_part_file_flags = 0;
decltype(&CreateFileW) g_real_create_file = nullptr;
decltype(&CopyFileExW) g_real_copy_file_ex = nullptr;

void Plant(const std::wstring& path) {
  win::FileHandle file(g_real_create_file(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.Get(), "planted", 7, &written, nullptr);
  g_planted.push_back(path);
}

bool IsPartFileName(const wchar_t* path) {
  const std::wstring name(path);
  return name.size() > 4 && name.compare(name.size() - 4, 4, L".tmp") == 0;
}

HANDLE WINAPI CreateFileAfterAnotherUser(const wchar_t* path, DWORD access, DWORD share,
                                         SECURITY_ATTRIBUTES* security, DWORD disposition,
                                         DWORD flags, HANDLE templ) {
  if (IsPartFileName(path) && (access & GENERIC_WRITE)) {
    g_part_file_flags = flags;
    if (g_planted.size() < 2) Plant(path);
  }
  return g_real_create_file(path, access, share, security, disposition, flags, templ);
}

BOOL WINAPI CopyFileAfterAnotherUser(const wchar_t* from, const wchar_t* to,
                                     LPPROGRESS_ROUTINE progress, void* data, BOOL* cancel,
                                     DWORD flags) {
  if (IsPartFileName(to) && g_planted.size() < 3) Plant(to);
  return g_real_copy_file_ex(from, to, progress, data, cancel, flags);
}

std::string ContentOf(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 1 << 20);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(FolderFaultsTest, PartFilesNeverOpenWhatIsAlreadyAtTheirName) {
  ASSERT_TRUE(win::ForceDirectories(ThemesDir()));
  g_planted.clear();
  ImportOverride<decltype(&CreateFileW)> create(__imp_CreateFileW, &CreateFileAfterAnotherUser);
  ImportOverride<decltype(&CopyFileExW)> copy(__imp_CopyFileExW, &CopyFileAfterAnotherUser);
  g_real_create_file = create.Real();
  g_real_copy_file_ex = copy.Real();
  Plant(ThemesDir() + L"~luvek-install-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");

  const std::vector<std::uint8_t> made = win::ReadWholeFile(source_ + L"Calm.lvkt", 1 << 20);
  EXPECT_TRUE(WriteThemeFile(made, ThemesDir() + L"Made.lvkt", false));
  EXPECT_TRUE(CopyThemeFile(source_ + L"Calm.lvkt", ThemesDir() + L"Calm.lvkt", false));

  EXPECT_EQ(win::ReadWholeFile(ThemesDir() + L"Made.lvkt", 1 << 20), made);
  EXPECT_EQ(win::ReadWholeFile(ThemesDir() + L"Calm.lvkt", 1 << 20), made);
  ASSERT_EQ(g_planted.size(), 3u) << "each write met a planted name";
  for (const std::wstring& planted : g_planted) {
    SCOPED_TRACE(std::string(planted.begin(), planted.end()));
    EXPECT_EQ(ContentOf(planted), "planted") << "what was there is untouched";
  }
  EXPECT_TRUE(g_part_file_flags & FILE_FLAG_OPEN_REPARSE_POINT)
      << "a link at the name is not followed";
}

}  // namespace
}  // namespace luvek::test
