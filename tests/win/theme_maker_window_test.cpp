// Themes made from typed text: the rendering, the file it becomes, and the "Make a
// Theme" window driven through the program's own handlers.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/gui_helpers.h"
#include "image/png_check.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_renderer_win.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/files.h"
#include "win/gdiplus.h"
#include "win/png_loading.h"

extern "C" decltype(&Gdiplus::DllExports::GdipIsStyleAvailable) __imp_GdipIsStyleAvailable;

namespace luvek::test {
namespace {

constexpr std::uint32_t kBlue = 0x2040E0;
constexpr std::uint32_t kRed = 0xE02020;

ThemeRecipe Plain() {
  ThemeRecipe recipe;
  recipe.text = u"Sit up";
  recipe.font_family = u"DejaVu Sans";
  recipe.size_points = 24;
  recipe.text_colour = kBlue;
  recipe.outline_width = 0;
  recipe.shadow = false;
  return recipe;
}

struct Pixel {
  std::uint32_t rgb;
  std::uint8_t alpha;
};

Pixel At(const RenderedTheme& r, int x, int y) {
  const std::uint8_t* p = r.bgra.data() + (static_cast<std::size_t>(y) * r.width + x) * 4;
  return {static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0], p[3]};
}

// How many pixels are fully covered and how many partly.
std::pair<int, int> Coverage(const RenderedTheme& r) {
  int full = 0;
  int partial = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const std::uint8_t a = At(r, x, y).alpha;
      full += a == 255;
      partial += a > 0 && a < 255;
    }
  }
  return {full, partial};
}

bool EdgesAreClear(const RenderedTheme& r) {
  for (int x = 0; x < r.width; ++x) {
    if (At(r, x, 0).alpha || At(r, x, r.height - 1).alpha) return false;
  }
  for (int y = 0; y < r.height; ++y) {
    if (At(r, 0, y).alpha || At(r, r.width - 1, y).alpha) return false;
  }
  return true;
}

TEST(ThemeMakerTest, RenderedTextIsAnAntiAliasedThemeInTheTextColour) {
  const RenderedTheme plain = RenderRecipe(Plain(), 1.0);
  ASSERT_FALSE(plain.Empty());
  const auto [full, partial] = Coverage(plain);
  EXPECT_GT(full, 50);
  EXPECT_GT(partial, 20) << "anti-aliased edges";
  EXPECT_TRUE(EdgesAreClear(plain)) << "the text's bounds with room around them";
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      const Pixel p = At(plain, x, y);
      if (p.alpha == 255) ASSERT_EQ(p.rgb, kBlue) << x << "," << y;
    }
  }

  const RenderedTheme twice = RenderRecipe(Plain(), 2.0);
  EXPECT_NEAR(twice.width, 2 * plain.width, 8);
  EXPECT_NEAR(twice.height, 2 * plain.height, 8);
}

// Seen from a fully covered pixel of the fill, transparency lies only beyond the
// outline: no fill pixel touches a transparent one.
TEST(ThemeMakerTest, OutlineLiesBetweenFillAndTransparency) {
  ThemeRecipe recipe = Plain();
  recipe.outline_colour = kRed;
  recipe.outline_width = 3;
  const RenderedTheme r = RenderRecipe(recipe, 1.0);
  const RenderedTheme plain = RenderRecipe(Plain(), 1.0);
  EXPECT_GE(r.width, plain.width + 4) << "room for the outline";
  int outline = 0;
  for (int y = 1; y + 1 < r.height; ++y) {
    for (int x = 1; x + 1 < r.width; ++x) {
      const Pixel p = At(r, x, y);
      if (p.alpha != 255) continue;
      outline += p.rgb == kRed;
      if (p.rgb != kBlue) continue;
      for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        ASSERT_GT(At(r, x + dx, y + dy).alpha, 0) << "fill beside transparency at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(outline, 50);
  EXPECT_TRUE(EdgesAreClear(r));

  recipe.shadow = true;
  const RenderedTheme shadowed = RenderRecipe(recipe, 1.0);
  EXPECT_GT(shadowed.width, r.width) << "room for the shadow";
  EXPECT_TRUE(EdgesAreClear(shadowed));
}

TEST(ThemeMakerTest, TextInOtherScriptsRenders) {
  ThemeRecipe recipe = Plain();
  recipe.text = u"Grüße\nΚαλημέρα Привет";
  const RenderedTheme r = RenderRecipe(recipe, 1.0);
  ASSERT_FALSE(r.Empty());
  EXPECT_GT(Coverage(r).first, 100);
  recipe.text = u"   ";
  EXPECT_TRUE(RenderRecipe(recipe, 1.0).Empty()) << "spaces draw nothing";
}

// Where the short second line's ink starts and ends, in the picture's lower half.
std::pair<int, int> LowerHalfInk(const RenderedTheme& r) {
  int first = r.width;
  int last = -1;
  for (int y = r.height / 2 + 2; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      if (At(r, x, y).alpha < 128) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return {first, last};
}

TEST(ThemeMakerTest, LinesStackAndAlignWithinTheWidest) {
  ThemeRecipe recipe = Plain();
  const RenderedTheme one = RenderRecipe(recipe, 1.0);
  recipe.text = u"WWWWWWWW\nii";
  const struct {
    TextAlignment alignment;
    double first_at_most;  // share of the width where the short line may start
    double last_at_least;  // share of the width where it may end
  } cases[] = {
      {TextAlignment::kLeft, 0.1, 0.0},
      {TextAlignment::kCentre, 0.5, 0.5},
      {TextAlignment::kRight, 1.0, 0.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    recipe.alignment = c.alignment;
    const RenderedTheme r = RenderRecipe(recipe, 1.0);
    EXPECT_GT(r.height, one.height * 3 / 2) << "the second line lies under the first";
    const auto [first, last] = LowerHalfInk(r);
    ASSERT_LT(first, last) << "the second line was drawn";
    EXPECT_LT(last - first, r.width / 3) << "a short line";
    EXPECT_LE(first, c.first_at_most * r.width);
    EXPECT_GE(last, c.last_at_least * r.width);
    if (c.alignment == TextAlignment::kCentre) {
      EXPECT_NEAR((first + last) / 2.0, r.width / 2.0, 4);
    }
  }
}

// A recipe foretells the size of its own picture from its outlines alone, for every
// kind of recipe (those too large for four-fold supersampling too), and nothing else: a
// picture of another size, a family not installed or a style the family lacks means the
// picture is resampled rather than drawn again. (Wine 8 fills DejaVu Sans's regular face
// only in part when no outline covers it; such a picture does not match its recipe and
// is resampled, so that face is left out here.)
TEST(ThemeMakerTest, RecipeForetellsItsOwnPictureOnly) {
  const struct {
    const char16_t* text;
    const char16_t* family;
    int size;
    bool bold, italic;
    int outline;
    bool shadow;
  } cases[] = {
      {u"Drink water", u"DejaVu Sans", 28, true, false, 2, true},  // the maker's default
      {u"Sit up straight,\nrelax your shoulders", u"DejaVu Serif", 48, false, true, 0, true},
      {u"o", u"DejaVu Sans Mono", 6, true, false, 0, false},
      {u"WAVY Mk ijl 4 \u00C5g", u"DejaVu Serif", 72, true, true, 20, false},
      {u"Rest your eyes", u"DejaVu Sans", 11, false, true, 20, true},
      {u"Look away\nnow", u"DejaVu Sans", 200, true, false, 0, true},  // twice larger
      {u"Stand up and stretch\nyour legs, then look\nout of the window", u"DejaVu Sans Mono",
       300, true, false, 4, true},  // at its own size
  };
  for (const auto& c : cases) {
    ThemeRecipe recipe;
    recipe.text = c.text;
    recipe.font_family = c.family;
    recipe.size_points = c.size;
    recipe.bold = c.bold;
    recipe.italic = c.italic;
    recipe.outline_width = c.outline;
    recipe.shadow = c.shadow;
    SCOPED_TRACE(testing::Message() << c.size << " pt, " << recipe.text.size() << " units");
    const RenderedTheme r = RenderRecipe(recipe, 1.0);
    ASSERT_FALSE(r.Empty());
    EXPECT_TRUE(EdgesAreClear(r)) << "the text's bounds with room around them";
    EXPECT_TRUE(CanDrawAgain(recipe, r.width, r.height)) << r.width << " x " << r.height;
    EXPECT_FALSE(CanDrawAgain(recipe, r.width * 3 / 2 + 4, r.height));
    EXPECT_FALSE(CanDrawAgain(recipe, r.width, r.height * 3 / 2 + 4));
    // Without a shadow the size is foretold to a pixel or two; a shadow's faint edge
    // reaches as far as the ink at the text's edges lets it, so it allows more.
    if (!c.shadow) EXPECT_FALSE(CanDrawAgain(recipe, r.width - 4, r.height));

    ThemeRecipe elsewhere = recipe;
    elsewhere.font_family = u"Luvek Missing Sans";
    EXPECT_FALSE(CanDrawAgain(elsewhere, r.width, r.height)) << "a font not installed here";
  }
  // A recipe that asks for a picture thousands of pixels wide, in a small picture.
  ThemeRecipe crafted;
  crafted.text = std::u16string(200, u'W');
  crafted.size_points = 400;
  EXPECT_FALSE(CanDrawAgain(crafted, 32, 32));
}

// The file is an ordinary theme: colour type 6, decoded by the program's own loader
// to the rendering's pixels, and it carries its recipe.
TEST(ThemeMakerTest, ThemeFileDecodesAndKeepsItsRecipe) {
  ThemeRecipe recipe;
  recipe.text = u"Drink\\water = 2 litres\nevery day \U0001F600";
  recipe.font_family = u"DejaVu Serif";
  recipe.size_points = 31;
  recipe.bold = false;
  recipe.italic = true;
  recipe.text_colour = 0x123456;
  recipe.outline_colour = 0xABCDEF;
  recipe.outline_width = 5;
  recipe.shadow = false;
  recipe.alignment = TextAlignment::kRight;
  const std::vector<std::uint8_t> file = MakeThemeFile(recipe);
  ASSERT_FALSE(file.empty());
  const PngCheck check = CheckPngFile(file);
  ASSERT_TRUE(check.ok) << check.problem;
  EXPECT_EQ(check.header.colour_type, 6);
  EXPECT_EQ(check.header.bit_depth, 8);

  const std::wstring path = ThemesDir() + L"Made.lvkt";
  ASSERT_TRUE(CreateThemesFolder());
  {
    win::FileHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(out.Get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
  }
  const PngImage loaded = LoadPngFromFile(path);
  const RenderedTheme rendered = RenderRecipe(recipe, 1.0);
  ASSERT_EQ(loaded.Width(), rendered.width);
  ASSERT_EQ(loaded.Height(), rendered.height);
  for (int y = 0; y < rendered.height; ++y) {
    for (int x = 0; x < rendered.width; ++x) {
      const Pixel p = At(rendered, x, y);
      ASSERT_EQ(loaded.AlphaScanline(y)[x], p.alpha);
      if (p.alpha == 0) continue;  // straight alpha: no colour to keep
      const std::uint8_t* bgr = loaded.Scanline(y) + 3 * x;
      ASSERT_EQ(static_cast<std::uint32_t>(bgr[2]) << 16 | bgr[1] << 8 | bgr[0], p.rgb);
    }
  }
  EXPECT_EQ(ReadThemeRecipe(path), std::optional(recipe));
  EXPECT_EQ(ReadThemeRecipe(WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\basn6a08.png"),
            std::nullopt)
      << "a picture from elsewhere has no recipe";
  DeleteFileW(path.c_str());
}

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

TEST_F(ThemeMakerWindowTest, TypedTextIsSavedShownAndRemembered) {
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(WindowText(window), L"Make a Theme");
  EXPECT_EQ(GetFocus(), maker->Control(kMakerText)) << "the text field has the keyboard";
  EXPECT_EQ(WindowText(maker->Control(kMakerSave)), L"Save");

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
  EXPECT_EQ(program.Settings().theme_id, L"Legs");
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

// GDI+'s answer to whether a family has a style, with one style taken away: a family
// of bold faces only, say, which Windows cannot draw as regular text. Every family
// installed here (DejaVu's, under Wine) has all four.
using IsStyleAvailable = decltype(&Gdiplus::DllExports::GdipIsStyleAvailable);
IsStyleAvailable real_is_style_available = nullptr;
INT missing_style = -1;
Gdiplus::GpStatus WINGDIPAPI WithoutOneStyle(const Gdiplus::GpFontFamily* family, INT style,
                                             BOOL* available) {
  const Gdiplus::GpStatus status = real_is_style_available(family, style, available);
  if (style == missing_style) *available = FALSE;
  return status;
}

// A style the family lacks is named, in the preview while typing and by Save, which
// writes nothing.
TEST_F(ThemeMakerWindowTest, StyleTheFontLacksIsNamedAndNotSaved) {
  const struct {
    const wchar_t* family;
    bool bold;
    bool italic;
    INT missing;
    const wchar_t* said;
  } cases[] = {
      {L"DejaVu Sans", false, false, Gdiplus::FontStyleRegular,
       L"DejaVu Sans has no regular style (its styles: bold, italic, bold italic)."},
      {L"DejaVu Serif", false, true, Gdiplus::FontStyleItalic,
       L"DejaVu Serif has no italic style (its styles: regular, bold, bold italic)."},
  };
  InProcessProgram program;
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ThemeMakerWindow* maker = program.App().Maker();
  ASSERT_TRUE(maker);
  HWND window = maker->Handle();
  ImportOverride<IsStyleAvailable> ask(__imp_GdipIsStyleAvailable, &WithoutOneStyle);
  real_is_style_available = ask.Real();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.family, c.family + wcslen(c.family)));
    missing_style = c.missing;
    {
      ErrorBoxWatch boxes;
      Type(maker->Control(kMakerText), L"Look away");
      ChooseFont(*maker, c.family);
      win::SetChecked(maker->Control(kMakerBold), c.bold);
      win::SetChecked(maker->Control(kMakerItalic), c.italic);
      Press(window, kMakerBold);
      ASSERT_TRUE(PreviewSettles(*maker));
      EXPECT_EQ(maker->Preview().Message(), c.said);
      EXPECT_FALSE(maker->Preview().HasPicture());
      EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
    }
    {
      BoxAnswer box(IDOK);
      Press(window, kMakerSave);
      EXPECT_EQ(box.Wait(), c.said);
    }
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(FilesInThemesFolder(), 0) << "nothing was written";
  }
  missing_style = -1;
}

}  // namespace
}  // namespace luvek::test
