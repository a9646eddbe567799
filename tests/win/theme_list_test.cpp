// The theme list of the running program, driven from outside: what the themes folder
// holds decides the entries, the saved choice decides what shows at start, and a
// choice in the list changes the overlay, the preview and what the next save writes.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "ui/settings_window.h"
#include "win/controls.h"
#include "win/handles.h"

namespace luvek::test {
namespace {

// Picture sizes of the pictures used as themes.
constexpr SIZE kBuiltIn{150, 150};
constexpr SIZE kRgba32{32, 32};  // basn6a08.png
constexpr SIZE kPalette9{9, 9};  // s09n3p02.png

// ThemesDir() without its trailing backslash, as the shell's delete wants it.
std::wstring ThemesFolder() {
  std::wstring folder = ThemesDir();
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

bool EmptyThemesFolder() {
  if (!RemoveTree(ThemesFolder())) return false;
  CreateDirectoryW(AppDataDir().c_str(), nullptr);
  return CreateDirectoryW(ThemesFolder().c_str(), nullptr) != FALSE;
}

// Copies a picture of the PNG suite into the themes folder under `file_name`.
bool InstallFromSuite(const wchar_t* suite_name, const std::wstring& file_name) {
  const std::wstring suite = WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR");
  return !suite.empty() &&
         CopyFileW((suite + L"\\" + suite_name).c_str(), (ThemesDir() + file_name).c_str(), FALSE);
}

bool MakeEmptyFile(const std::wstring& file_name) {
  win::FileHandle file(CreateFileW((ThemesDir() + file_name).c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

std::vector<std::wstring> Entries(HWND list) {
  std::vector<std::wstring> entries;
  const int count = win::ComboItemCount(list);
  for (int i = 0; i < count; ++i) entries.push_back(win::ComboItemText(list, i));
  return entries;
}

// The entry shown as chosen, or "(none)".
std::wstring SelectedEntry(HWND list) {
  const int selected = win::ComboSelection(list);
  return selected < 0 ? L"(none)" : win::ComboItemText(list, selected);
}

int IndexOf(HWND list, const std::wstring& entry) {
  const std::vector<std::wstring> entries = Entries(list);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == entry) return static_cast<int>(i);
  }
  return -1;
}

SIZE SizeOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

std::string Shown(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// Moves the list's selection the way the list itself reports a user's move: the page
// holding the list passes the notification on to the settings window.
void Choose(HWND list, int index) {
  SendMessageW(list, CB_SETCURSEL, index, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kThemeList, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

// The list rebuilds itself when it is about to open.
void DropDownAndClose(HWND list) {
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
}

// Opens the window from the tray, on the page with the theme list and the preview.
bool OpenSettings(const RunningLuvek& luvek) {
  if (!ChooseFromTrayMenu(VK_DOWN, 1)) return false;  // "App Settings"
  if (!PumpMessagesUntil([&] { return IsWindowVisible(luvek.settings) != FALSE; }, 5000))
    return false;
  ChoosePage(luvek.settings, SettingsPage::kSettings);
  return true;
}

// What the preview shows once its painting has come to rest.
std::vector<std::uint8_t> PreviewPixels(HWND settings) {
  RECT r{};
  GetWindowRect(FindControl(settings, kPreview), &r);
  std::vector<std::uint8_t> last;
  for (int i = 0; i < 30; ++i) {
    PumpMessages(100);
    std::vector<std::uint8_t> now =
        CaptureScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!now.empty() && now == last) break;
    last = std::move(now);
  }
  return last;
}

// An empty preview is its background colour and nothing else.
bool ShowsNothing(const std::vector<std::uint8_t>& pixels) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    if (pixels[i] != GetBValue(face) || pixels[i + 1] != GetGValue(face) ||
        pixels[i + 2] != GetRValue(face)) {
      return false;
    }
  }
  return !pixels.empty();
}

// Ends the program the way a close request does, which saves first.
void CloseAndSave(RunningLuvek& luvek) {
  PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
}

class ThemeListTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    ASSERT_TRUE(EmptyThemesFolder());
  }
  void TearDown() override {
    ClearStoredSettings();
    RemoveTree(ThemesFolder());
  }
};

TEST_F(ThemeListTest, EntriesComeFromTheThemesFolderAndAreRebuiltOnOpening) {
  enum Kind { kFile, kFolder };
  struct Entry {
    const wchar_t* name;
    Kind kind;
    DWORD attributes;   // for folders
    const wchar_t* id;  // what the list shows, or nullptr when not listed
  };
  // Wine keeps only the hidden and system bits of a folder (archive is dropped), so
  // the hidden bit stands for a folder carrying more than its directory bit.
  Entry entries[] = {
      {L"Sunrise.lvkt", kFile, 0, L"Sunrise"},
      {L"a.lvkt.lvkt", kFile, 0, L"a"},
      {L"Old.lvkt.bak", kFile, 0, L"Old.bak"},
      {L"Paper.lvktheme", kFile, 0, L"Paperheme"},
      {L"LOUD.LVKT", kFile, 0, L"LOUD.LVKT"},
      {L"Default.lvkt", kFile, 0, L"Default"},
      {L"notes.txt", kFile, 0, nullptr},
      {L"Sunrise.lvk", kFile, 0, nullptr},
      {L"lvkt", kFile, 0, nullptr},
      {L"Plain.lvkt", kFolder, FILE_ATTRIBUTE_DIRECTORY, nullptr},
      {L"Hidden.lvkt", kFolder, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, L"Hidden"},
  };
  for (const Entry& e : entries) {
    const std::wstring path = ThemesDir() + e.name;
    if (e.kind == kFile) {
      ASSERT_TRUE(MakeEmptyFile(e.name));
    } else {
      ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
      ASSERT_TRUE(SetFileAttributesW(path.c_str(), e.attributes));
      ASSERT_EQ(GetFileAttributesW(path.c_str()), e.attributes) << "the folder keeps its bits";
    }
  }
  // The list keeps the order in which the directory search gives the entries.
  const auto expected_list = [&entries] {
    std::vector<std::wstring> ids{L"Default"};
    WIN32_FIND_DATAW found{};
    win::FindHandle search(FindFirstFileW((ThemesDir() + L"*").c_str(), &found));
    if (!search) return ids;
    do {
      for (const Entry& e : entries) {
        if (e.id && std::wstring(found.cFileName) == e.name) ids.push_back(e.id);
      }
    } while (FindNextFileW(search.Get(), &found));
    return ids;
  };
  ASSERT_EQ(expected_list().size(), 8u);

  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.settings);
  HWND list = FindControl(luvek.settings, kThemeList);
  ASSERT_TRUE(list);
  EXPECT_EQ(Entries(list), expected_list());
  EXPECT_EQ(win::ComboSelection(list), 0) << "the saved \"Default\" is chosen";

  // Themes installed or removed while the program runs show at the next opening.
  ASSERT_TRUE(DeleteFileW((ThemesDir() + L"Sunrise.lvkt").c_str()));
  ASSERT_TRUE(MakeEmptyFile(L"Later.lvkt"));
  entries[0] = {L"Later.lvkt", kFile, 0, L"Later"};
  DropDownAndClose(list);
  EXPECT_EQ(Entries(list), expected_list());
  EXPECT_EQ(win::ComboSelection(list), -1) << "a rebuilt list has nothing chosen";

  // An emptied folder leaves the built-in entry alone.
  ASSERT_TRUE(EmptyThemesFolder());
  DropDownAndClose(list);
  EXPECT_EQ(Entries(list), std::vector<std::wstring>{L"Default"});
  CloseAndSave(luvek);
}

TEST_F(ThemeListTest, SavedThemeDecidesWhatShowsAtStart) {
  ASSERT_TRUE(InstallFromSuite(L"basn6a08.png", L"Sunrise.lvkt"));
  ASSERT_TRUE(InstallFromSuite(L"s09n3p02.png", L"Small.lvkt"));
  struct Case {
    const wchar_t* stored;  // nullptr: nothing stored
    SIZE overlay;
    const wchar_t* selected;
    const wchar_t* saved;
    bool preview_empty;
  };
  const Case cases[] = {
      {nullptr, kBuiltIn, L"Default", L"Default", false},
      {L"Default", kBuiltIn, L"Default", L"Default", false},
      {L"Sunrise", kRgba32, L"Sunrise", L"Sunrise", false},
      // The list's letter case is what gets saved.
      {L"sUNRISE", kRgba32, L"Sunrise", L"Sunrise", false},
      // A theme removed since the last run: nothing chosen, nothing previewed.
      {L"Gone", kBuiltIn, L"(none)", L"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::wstring(c.stored) : L"(nothing stored)");
    ClearStoredSettings();
    if (c.stored) StoreText(kThemeIdValue, c.stored);
    RunningLuvek luvek;
    Start(luvek);
    ASSERT_TRUE(luvek.overlay);
    ASSERT_TRUE(luvek.settings);
    HWND list = FindControl(luvek.settings, kThemeList);
    EXPECT_EQ(Shown(SizeOf(luvek.overlay)), Shown(c.overlay));
    EXPECT_EQ(SelectedEntry(list), c.selected);
    if (c.preview_empty) {
      ASSERT_TRUE(OpenSettings(luvek));
      EXPECT_TRUE(ShowsNothing(PreviewPixels(luvek.settings)));
    }
    CloseAndSave(luvek);
    EXPECT_EQ(Stored(kThemeIdValue), c.saved);
  }
}

// A user's choice by keyboard: the picture shows at once in the overlay and the
// preview, and the next save keeps it.
TEST_F(ThemeListTest, ChoosingAThemeShowsItAndSavesIt) {
  ASSERT_TRUE(InstallFromSuite(L"basn6a08.png", L"Sunrise.lvkt"));
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.overlay);
  ASSERT_TRUE(luvek.settings);
  HWND list = FindControl(luvek.settings, kThemeList);
  ASSERT_EQ(Entries(list), (std::vector<std::wstring>{L"Default", L"Sunrise"}));
  ASSERT_TRUE(OpenSettings(luvek));
  const std::vector<std::uint8_t> built_in = PreviewPixels(luvek.settings);
  EXPECT_FALSE(ShowsNothing(built_in));

  ASSERT_TRUE(TabTo(luvek.settings, list));
  Press(VK_DOWN);
  EXPECT_TRUE(PumpMessagesUntil([&] { return SelectedEntry(list) == L"Sunrise"; }, 5000));
  EXPECT_TRUE(
      PumpMessagesUntil([&] { return Shown(SizeOf(luvek.overlay)) == Shown(kRgba32); }, 5000))
      << Shown(SizeOf(luvek.overlay));
  const std::vector<std::uint8_t> chosen = PreviewPixels(luvek.settings);
  EXPECT_FALSE(ShowsNothing(chosen));
  EXPECT_NE(chosen, built_in) << "the preview shows the chosen picture";

  CloseAndSave(luvek);
  EXPECT_EQ(Stored(kThemeIdValue), L"Sunrise");
}

// What a choice does when the entry's file is not a picture, or not there at all.
TEST_F(ThemeListTest, ChoiceWithoutAUsablePictureFallsBackOrKeepsThePicture) {
  ASSERT_TRUE(InstallFromSuite(L"s09n3p02.png", L"Small.lvkt"));
  ASSERT_TRUE(InstallFromSuite(L"xc1n0g08.png", L"Bad.lvkt"));
  // Listed as "LOUD.LVKT", while its file would be "LOUD.LVKT.lvkt".
  ASSERT_TRUE(MakeEmptyFile(L"LOUD.LVKT"));
  struct Case {
    const wchar_t* chosen;
    SIZE overlay;
    const wchar_t* saved;
    bool preview_changes;
  };
  // Each starts from the small theme, so a change of picture shows.
  const Case cases[] = {
      {L"Bad", kBuiltIn, L"Default", true},
      {L"LOUD.LVKT", kPalette9, L"LOUD.LVKT", false},
      {L"Default", kBuiltIn, L"Default", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ClearStoredSettings();
    StoreText(kThemeIdValue, L"Small");
    RunningLuvek luvek;
    Start(luvek);
    ASSERT_TRUE(luvek.overlay);
    ASSERT_TRUE(luvek.settings);
    HWND list = FindControl(luvek.settings, kThemeList);
    ASSERT_EQ(Shown(SizeOf(luvek.overlay)), Shown(kPalette9));
    ASSERT_TRUE(OpenSettings(luvek));
    const std::vector<std::uint8_t> before = PreviewPixels(luvek.settings);

    const int index = IndexOf(list, c.chosen);
    ASSERT_GE(index, 0);
    Choose(list, index);
    EXPECT_EQ(Shown(SizeOf(luvek.overlay)), Shown(c.overlay));
    EXPECT_EQ(SelectedEntry(list), c.chosen) << "the list keeps the user's choice";
    const std::vector<std::uint8_t> after = PreviewPixels(luvek.settings);
    EXPECT_FALSE(ShowsNothing(after));
    EXPECT_EQ(after != before, c.preview_changes);

    CloseAndSave(luvek);
    EXPECT_EQ(Stored(kThemeIdValue), c.saved);
  }
}

}  // namespace
}  // namespace luvek::test
