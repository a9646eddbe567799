// The "Make a Theme" window driven through the program's own handlers: what it saves,
// shows and refuses.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_renderer_win.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/files.h"
#include "win/png_loading.h"
#include "win/registry_key.h"

namespace luvek::test {
namespace {

// Answers the next box of this process with `answer` once it is up; what it said and
// whether No was its default button are kept.
struct BoxAnswer {
  std::wstring text;
  bool no_is_default = false;
  std::thread thread;

  explicit BoxAnswer(int answer) {
    thread = std::thread([this, answer] {
      HWND box = WaitForWindow(GetCurrentProcessId(), L"#32770", kThemeMakerCaption, 10000);
      if (!box) return;
      text = WindowText(GetDlgItem(box, 0xFFFF));
      HWND no = GetDlgItem(box, IDNO);
      no_is_default = no && (GetWindowLongW(no, GWL_STYLE) & BS_DEFPUSHBUTTON);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    });
  }
  ~BoxAnswer() {
    if (thread.joinable()) thread.join();
  }
  std::wstring Wait() {
    thread.join();
    return text;
  }
};

int FilesInThemesFolder() {
  int count = 0;
  WIN32_FIND_DATAW found{};
  win::FindHandle search(FindFirstFileW((ThemesDir() + L"*").c_str(), &found));
  if (!search) return 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileW(search.Get(), &found));
  return count;
}

class ThemeMakerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    RemoveTree(ThemesDir());
    ASSERT_TRUE(CreateThemesFolder());
  }
  void TearDown() override {
    RemoveTree(ThemesDir());
    ClearStoredSettings();
  }

  // As typing does: a multi-line edit control reports no change for WM_SETTEXT.
  static void Type(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static void Press(HWND window, int id) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
  }
  // The preview is drawn once changes pause; until then it shows what came before.
  static bool PreviewSettles(const ThemeMakerWindow& maker) {
    return PumpMessagesUntil([&] { return maker.PreviewUpToDate(); }, 5000);
  }
  static void ChooseFont(ThemeMakerWindow& maker, const std::wstring& family) {
    HWND fonts = maker.Control(kMakerFont);
    const LRESULT index = SendMessageW(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(family.c_str()));
    ASSERT_NE(index, CB_ERR) << "installed here";
    win::SetComboSelection(fonts, static_cast<int>(index));
    SendMessageW(maker.Handle(), WM_COMMAND, MAKEWPARAM(kMakerFont, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(fonts));
  }
  // A click on the upper half of the spin box beside a field, as the mouse makes it.
  static void SpinUp(HWND spin) {
    RECT box{};
    GetClientRect(spin, &box);
    const LPARAM upper = MAKELPARAM(box.right / 2, box.bottom / 4);
    SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, upper);
    SendMessageW(spin, WM_LBUTTONUP, 0, upper);
  }
};

// "New..." in the settings window makes a text for the reminder it shows: a reminder
// that rotates through texts takes the new one as its next, and shows it now.
TEST_F(ThemeMakerWindowTest, NewTextJoinsTheShownRemindersTexts) {
  win::RegistryKey key(HKEY_CURRENT_USER);
  ASSERT_TRUE(key.OpenKey(kSettingsKey, true));
  key.WriteMultiString(kTextsValue, std::wstring(L"Default") + L'\0' + L"Ink" + L'\0' + L'\0');
  key.CloseKey();
  InProcessProgram program;
  Press(GetParent(program.Control(kNewTheme)), kNewTheme);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  Type(maker->Control(kMakerText), L"Look away");
  Type(maker->Control(kMakerName), L"Away");
  Press(maker->Handle(), kMakerSave);
  const Reminder& reminder = program.Settings().reminders[0];
  EXPECT_EQ(reminder.texts, (std::vector<std::wstring>{L"Default", L"Ink", L"Away"}));
  EXPECT_EQ(reminder.theme_id, L"Away");
  EXPECT_EQ(WindowText(program.Control(kTextsLabel)), L"Texts: Default, Ink, Away");

  // From the tray it is a theme like any other: chosen, not added.
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  Type(maker->Control(kMakerText), L"Blink");
  Type(maker->Control(kMakerName), L"Blink");
  Press(maker->Handle(), kMakerSave);
  EXPECT_EQ(program.Settings().reminders[0].texts.size(), 3u);
  EXPECT_EQ(program.Settings().reminders[0].theme_id, L"Blink");
}

TEST_F(ThemeMakerWindowTest, TypedTextIsSavedShownAndRemembered) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(WindowText(window), L"Make a Theme");
  EXPECT_EQ(GetFocus(), maker->Control(kMakerText)) << "the text field has the keyboard";
  EXPECT_EQ(WindowText(maker->Control(kMakerSave)), L"&Save") << "with its access key";

  Type(maker->Control(kMakerText), L"Stretch\tyour legs\r\nnow");
  EXPECT_EQ(maker->Recipe().text, u"Stretch your legs\nnow") << "a Tab is a space, lines end in LF";
  EXPECT_EQ(maker->Name(), L"Stretch your legs now") << "proposed from the first words";
  ASSERT_TRUE(PreviewSettles(*maker));
  ASSERT_TRUE(maker->Preview().HasPicture()) << "the preview follows the text";
  const int preview_width = maker->Preview().Picture().Width();
  win::SetChecked(maker->Control(kMakerBold), false);
  Press(window, kMakerBold);
  ASSERT_TRUE(PreviewSettles(*maker));
  EXPECT_NE(maker->Preview().Picture().Width(), preview_width) << "and every other field";

  Type(maker->Control(kMakerName), L"Legs");
  Press(window, kMakerSave);
  EXPECT_FALSE(IsWindowVisible(window)) << "saved, the window closes";
  const std::wstring path = ThemesDir() + L"Legs.lvkt";
  ASSERT_TRUE(win::FileExists(path));
  const ThemeRecipe saved = maker->Recipe();
  EXPECT_EQ(ReadThemeRecipe(path), std::optional(saved));
  EXPECT_EQ(program.Settings().reminders[0].theme_id, L"Legs");
  EXPECT_EQ(program.Overlay().Width(), LoadPngFromFile(path).Width()) << "shown at once";
  EXPECT_EQ(program.IndexOf(L"Legs"), win::ComboSelection(program.Control(kThemeList)));

  // "Edit..." reopens it with its own fields.
  EXPECT_TRUE(IsWindowEnabled(program.Control(kEditTheme)));
  Press(GetParent(program.Control(kEditTheme)), kEditTheme);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(maker->Recipe(), saved);
  EXPECT_EQ(maker->Name(), L"Legs");
  Press(window, kMakerCancel);

  program.Choose(0);
  EXPECT_FALSE(IsWindowEnabled(program.Control(kEditTheme))) << "the built-in theme";
}

// A new text that reads right to left is aligned right, and back when it no longer
// does, until the user chooses an alignment; a theme opened again keeps its own.
TEST_F(ThemeMakerWindowTest, AlignmentFollowsTheReadingOrderUntilChosen) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  HWND text = maker->Control(kMakerText);
  HWND align = maker->Control(kMakerAlign);
  const struct {
    const wchar_t* typed;
    TextAlignment alignment;
  } typing[] = {
      {L"\u05E9\u05EA\u05D4 \u05DE\u05D9\u05DD", TextAlignment::kRight},
      {L"Drink water", TextAlignment::kCentre},
      {L"\U0001F4A7 \u0627\u0634\u0631\u0628 \u0627\u0644\u0645\u0627\u0621",
       TextAlignment::kRight},
  };
  for (const auto& t : typing) {
    Type(text, t.typed);
    EXPECT_EQ(maker->Recipe().alignment, t.alignment)
        << testing::PrintToString(std::wstring(t.typed));
  }
  win::SetComboSelection(align, static_cast<int>(TextAlignment::kLeft));
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kMakerAlign, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(align));
  Type(text, L"\u05E9\u05EA\u05D4 \u05DE\u05D9\u05DD");
  EXPECT_EQ(maker->Recipe().alignment, TextAlignment::kLeft) << "chosen, it stays";

  win::SetComboSelection(align, static_cast<int>(TextAlignment::kCentre));
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kMakerAlign, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(align));
  Type(maker->Control(kMakerName), L"Water");
  Press(window, kMakerSave);
  ASSERT_TRUE(win::FileExists(ThemesDir() + L"Water.lvkt"));
  Press(GetParent(program.Control(kEditTheme)), kEditTheme);
  ASSERT_TRUE(IsWindowVisible(window));
  Type(text, L"\u05DE\u05D9\u05DD");
  EXPECT_EQ(maker->Recipe().alignment, TextAlignment::kCentre) << "the theme's own, kept";
  Press(window, kMakerCancel);
}

TEST_F(ThemeMakerWindowTest, NamesThatCannotBeThemesAreRefusedAndReplacingAsks) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  Type(maker->Control(kMakerText), L"Water");
  for (const wchar_t* name : {L"Default", L"a:b", L"Trailing.", L"CON", L""}) {
    SCOPED_TRACE(std::string(name, name + wcslen(name)));
    Type(maker->Control(kMakerName), name);
    BoxAnswer box(IDOK);
    Press(window, kMakerSave);
    EXPECT_FALSE(box.Wait().empty()) << "a clear message";
    EXPECT_TRUE(IsWindowVisible(window)) << "the maker stays open";
  }
  EXPECT_EQ(FilesInThemesFolder(), 0) << "nothing was written";

  const std::wstring path = ThemesDir() + L"Water.lvkt";
  ASSERT_TRUE(CopyFileW((WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\basn6a08.png").c_str(),
                        path.c_str(), FALSE));
  const std::vector<std::uint8_t> before = win::ReadWholeFile(path, 1 << 20);
  Type(maker->Control(kMakerName), L"water");
  {
    BoxAnswer no(IDNO);
    Press(window, kMakerSave);
    EXPECT_NE(no.Wait().find(L"already exists"), std::wstring::npos);
    EXPECT_TRUE(no.no_is_default);
  }
  EXPECT_EQ(win::ReadWholeFile(path, 1 << 20), before) << "No keeps the theme there";
  {
    BoxAnswer yes(IDYES);
    Press(window, kMakerSave);
    yes.Wait();
  }
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(ReadThemeRecipe(path).has_value()) << "Yes replaces it";
}

// Typing a long text and then a size of 400, and spinning up to it, asks for a picture
// far wider than a theme may be. Each step used to raise an error box; now the preview
// waits for the typing to pause and then says why it cannot draw, in the preview.
TEST_F(ThemeMakerWindowTest, PreviewSaysWhyItCannotDrawAndRaisesNoBox) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  ASSERT_TRUE(maker->Preview().HasPicture()) << "the default text, drawn at opening";
  ErrorBoxWatch boxes;
  Type(maker->Control(kMakerText), L"Stand up, stretch your legs and look out of the window");
  HWND size = maker->Control(kMakerSize);
  for (const wchar_t* typed : {L"3", L"39", L"390"}) Type(size, typed);
  for (int step = 0; step < 10; ++step) SpinUp(maker->Control(kMakerSizeSpin));
  EXPECT_EQ(maker->Recipe().size_points, 400) << "the spin box stepped the size";
  EXPECT_FALSE(maker->PreviewUpToDate()) << "nothing drawn while the steps come quickly";
  ASSERT_TRUE(PreviewSettles(*maker));
  EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
  const win::PictureBox& preview = maker->Preview();
  EXPECT_FALSE(preview.HasPicture());
  EXPECT_EQ(preview.Message().rfind(L"The theme would be ", 0), 0u) << preview.Message();
  EXPECT_NE(preview.Message().find(L"make the text smaller or shorter"), std::wstring::npos);
  EXPECT_EQ(WindowText(preview.Handle()), preview.Message()) << "the words are the preview's own";

  Type(size, L"28");
  ASSERT_TRUE(PreviewSettles(*maker));
  EXPECT_TRUE(preview.HasPicture()) << "a size that fits is drawn again";
  EXPECT_TRUE(preview.Message().empty());
  EXPECT_EQ(boxes.Count(), 0);
}

// Ten lines of eighteen letters at 400 points: each side within the 7680 pixels a theme
// may have, the whole larger than its 7680 x 4320. Saved, the theme's loader would have
// refused it and shown Default instead; now Save refuses it, with the words the preview
// shows, and writes nothing.
TEST_F(ThemeMakerWindowTest, ThemeLargerThanTheLoaderTakesIsNotSaved) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  std::wstring lines;
  for (int line = 0; line < 10; ++line) lines += (line ? L"\r\n" : L"") + std::wstring(18, L'n');
  Type(maker->Control(kMakerText), lines);
  Type(maker->Control(kMakerSize), L"400");
  Type(maker->Control(kMakerName), L"Huge");
  ASSERT_EQ(maker->Recipe().text.size(), 189u) << "within the text's limit";
  ASSERT_TRUE(PreviewSettles(*maker));
  const std::wstring said = maker->Preview().Message();
  EXPECT_NE(said.find(L"7680 x 4320 in all"), std::wstring::npos) << said;
  {
    BoxAnswer box(IDOK);
    Press(window, kMakerSave);
    EXPECT_EQ(box.Wait(), said) << "one sentence, the preview's";
  }
  EXPECT_TRUE(IsWindowVisible(window)) << "the maker stays open";
  EXPECT_EQ(FilesInThemesFolder(), 0) << "nothing was written";
}

// A style the family has no face for is drawn all the same, made from the face it has
// (slanted for italic, emboldened for bold), in the preview and in the saved theme:
// Noto Sans Arabic has upright faces only.
TEST_F(ThemeMakerWindowTest, StyleTheFontLacksIsMadeFromItsOtherFaces) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  ErrorBoxWatch boxes;
  Type(maker->Control(kMakerText), L"\u0627\u0634\u0631\u0628 Look away");
  ChooseFont(*maker, L"Noto Sans Arabic");
  win::SetChecked(maker->Control(kMakerBold), false);
  win::SetChecked(maker->Control(kMakerItalic), false);
  Press(window, kMakerBold);
  ASSERT_TRUE(PreviewSettles(*maker));
  ASSERT_TRUE(maker->Preview().HasPicture()) << WindowText(maker->Preview().Handle());
  const PngImage upright = maker->Preview().Picture();
  win::SetChecked(maker->Control(kMakerItalic), true);
  Press(window, kMakerItalic);
  ASSERT_TRUE(PreviewSettles(*maker));
  ASSERT_TRUE(maker->Preview().HasPicture()) << WindowText(maker->Preview().Handle());
  EXPECT_TRUE(maker->Preview().Message().empty());
  EXPECT_NE(maker->Preview().Picture().Width(), upright.Width()) << "slanted, so wider";
  EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
  Type(maker->Control(kMakerName), L"Slanted");
  Press(window, kMakerSave);
  EXPECT_FALSE(IsWindowVisible(window)) << "saved";
  const std::optional<ThemeRecipe> saved = ReadThemeRecipe(ThemesDir() + L"Slanted.lvkt");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->italic);
  EXPECT_EQ(saved->font_family, u"Noto Sans Arabic");
}

}  // namespace
}  // namespace luvek::test
