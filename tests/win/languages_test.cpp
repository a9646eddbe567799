// The program in its four languages: every text is in every string table with its
// values and access key; within each page of the settings window, and in the theme
// maker, access keys differ and every button, box and label has one; and every text
// fits its control, in its control's font, at 96 and 144 DPI.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/ui_text.h"
#include "reminding/working_hours.h"
#include "settings/language_win.h"
#include "support/no_events.h"
#include "themes/theme_catalogue_win.h"
#include "ui/schedule_page.h"
#include "ui/settings_window.h"
#include "ui/theme_maker_window.h"
#include "ui/timing_page.h"
#include "win/com.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/global_hotkey.h"
#include "win/handles.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek::test {
namespace {

constexpr Language kOthers[] = {Language::kGerman, Language::kFrench, Language::kSpanish};
constexpr Language kAll[] = {Language::kEnglish, Language::kGerman, Language::kFrench,
                             Language::kSpanish};

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
  return narrow;
}

std::vector<std::wstring> Placeholders(const std::wstring& text) {
  std::vector<std::wstring> found;
  for (std::size_t at = text.find(L'%'); at != std::wstring::npos && at + 1 < text.size();
       at = text.find(L'%', at + 2)) {
    if (text[at + 1] >= L'1' && text[at + 1] <= L'9') found.push_back(text.substr(at, 2));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Speaks `language` while it lives, and English again after.
class Speaking {
 public:
  explicit Speaking(Language language) { win::SetTextLanguage(LanguageId(language)); }
  ~Speaking() { win::SetTextLanguage(LanguageId(Language::kEnglish)); }
};

TEST(LanguagesTest, EveryTextIsInEveryLanguageWithItsValuesAndAccessKey) {
  const LANGID english = LanguageId(Language::kEnglish);
  int texts = 0;
  // The first thousand, and the blocks of the pages and features that came later.
  for (UINT id = 1; id < 8000; ++id) {
    const std::wstring source = win::TextIn(english, id);
    if (source.empty() || (id >= IDS_LANGUAGE_ENGLISH && id <= IDS_LANGUAGE_SPANISH)) continue;
    // The built-in reminder's sentence is spoken and drawn, not a control's: it has no key.
    const bool control_text = id != IDS_BUILTIN_REMINDER_TEXT && id != IDS_BUILTIN_REMINDER_LINES;
    ++texts;
    for (Language language : kOthers) {
      SCOPED_TRACE(testing::Message()
                   << "text " << id << " in "
                   << Narrow(win::ToWide(std::u16string(LanguageTag(language)))));
      const std::wstring translated = win::TextIn(LanguageId(language), id);
      ASSERT_FALSE(translated.empty()) << Narrow(source);
      EXPECT_EQ(Placeholders(translated), Placeholders(source)) << Narrow(translated);
      if (control_text) {
        EXPECT_EQ(AccessKeyOf(win::ToU16(translated)).has_value(),
                  AccessKeyOf(win::ToU16(source)).has_value())
            << Narrow(translated);
      }
    }
  }
  EXPECT_GT(texts, 150) << "the tables were found";
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

LONG StyleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

bool IsButtonLike(HWND control) {
  if (ClassOf(control) != WC_BUTTONW) return false;
  const LONG kind = StyleOf(control) & BS_TYPEMASK;
  return kind != BS_GROUPBOX && kind != BS_OWNERDRAW;
}

bool TakesKeyboard(HWND control) { return (StyleOf(control) & WS_TABSTOP) != 0; }

// A static that names the control after it, which takes the keyboard: a label.
bool IsLabel(HWND control) {
  if (ClassOf(control) != WC_STATICW || (StyleOf(control) & SS_NOPREFIX)) return false;
  HWND next = GetWindow(control, GW_HWNDNEXT);
  return next && TakesKeyboard(next) && !IsButtonLike(next) && win::ControlText(control).size() > 0;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

bool IsDayBox(HWND control) {
  const int id = GetDlgCtrlID(control);
  return (id >= kWorkingDayFirst && id < kWorkingDayFirst + kDaysPerWeek) ||
         (id >= kScheduleDayFirst && id < kScheduleDayFirst + kDaysPerWeek);
}

// The access keys of one page (or window): on every button, box and label (the days,
// named by the system, as their letters allow), and none twice.
std::u16string ExpectAccessKeys(const std::vector<HWND>& controls) {
  std::u16string taken;
  for (HWND control : controls) {
    if (!IsButtonLike(control) && !IsLabel(control)) continue;
    const std::u16string text = win::ToU16(win::ControlText(control));
    const std::optional<char16_t> key = AccessKeyOf(text);
    if (!key) {
      if (!IsDayBox(control)) ADD_FAILURE() << "no access key: " << Narrow(win::ToWide(text));
      continue;
    }
    EXPECT_EQ(taken.find(*key), std::u16string::npos)
        << "a key twice: " << Narrow(win::ToWide(text));
    taken += *key;
  }
  return taken;
}

// The letters the When page (or the Schedule page) leaves free give the days their keys,
// in each language with the days as its own locale names them.
void ExpectEveryDayHasAKey(Language language, const std::vector<HWND>& page) {
  std::u16string taken;
  for (HWND control : page) {
    if (IsDayBox(control)) continue;
    if (const auto key = AccessKeyOf(win::ToU16(win::ControlText(control)))) taken += *key;
  }
  const std::wstring locale = win::ToWide(std::u16string(LanguageTag(language)));
  std::vector<std::u16string> days;
  for (int day = 0; day < kDaysPerWeek; ++day) {
    wchar_t name[32] = {};
    GetLocaleInfoEx(locale.c_str(), LOCALE_SSHORTESTDAYNAME1 + day, name, 32);
    days.push_back(win::ToU16(name));
  }
  for (const std::u16string& day : WithAccessKeys(days, taken)) {
    EXPECT_TRUE(AccessKeyOf(day).has_value()) << "no letter left for " << Narrow(win::ToWide(day));
  }
}

TEST(LanguagesTest, AccessKeysDifferWithinEachPageAndAreEverywhere) {
  for (Language language : kAll) {
    SCOPED_TRACE(Narrow(win::ToWide(std::u16string(LanguageTag(language)))));
    Speaking speaking(language);
    NoEvents events;
    SettingsWindow window(events);
    window.BuildPages();  // else built a quarter of a second later, with no page to look at here
    window.Show(Settings{}, 0);
    std::u16string tabs;
    std::vector<UINT> tab_texts;
    for (UINT tab = IDS_TAB_REMINDERS; tab <= IDS_TAB_ABOUT; ++tab) tab_texts.push_back(tab);
    tab_texts.push_back(IDS_TAB_SCHEDULE);
    for (UINT tab : tab_texts) {
      const std::optional<char16_t> key = AccessKeyOf(win::ToU16(win::Text(tab)));
      ASSERT_TRUE(key) << Narrow(win::Text(tab));
      EXPECT_EQ(tabs.find(*key), std::u16string::npos)
          << "two tabs share " << Narrow(win::Text(tab));
      tabs += *key;
    }
    for (HWND page : ChildrenOf(GetDlgItem(window.Handle(), kPages))) {
      SCOPED_TRACE(testing::Message() << "page of " << GetDlgCtrlID(GetWindow(page, GW_CHILD)));
      ExpectAccessKeys(ChildrenOf(page));
    }
    ExpectEveryDayHasAKey(language, ChildrenOf(GetParent(window.Control(kAwayEnabled))));
    ExpectEveryDayHasAKey(language, ChildrenOf(GetParent(window.Control(kKeepToClock))));
    ThemeMakerWindow maker(events);
    SCOPED_TRACE("the theme maker");
    ExpectAccessKeys(ChildrenOf(maker.Handle()));
  }
}

// What a control's text needs: the widest of its lines (or a list's entries) in its own
// font, with room for a button's edges, a box's square or a list's arrow. Measured here
// rather than with the layout's own measure, so that a fault there cannot pass its own
// test.
int TextWidth(HWND control, const std::wstring& text) {
  win::WindowDc screen(nullptr);
  win::SelectGuard select(screen.Get(),
                          reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  int widest = 0;
  std::wstring_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(L'\r'), rest.size());
    SIZE extent{};
    GetTextExtentPoint32W(screen.Get(), rest.data(), static_cast<int>(end), &extent);
    widest = std::max<int>(widest, extent.cx);
    rest.remove_prefix(std::min(end + 2, rest.size()));
  }
  return widest;
}

int NeededWidth(HWND control, UINT dpi) {
  const std::wstring cls = ClassOf(control);
  const std::wstring shown =
      win::ToWide(WithoutAccessKeyMark(win::ToU16(win::ControlText(control))));
  if (cls == WC_COMBOBOXW) {
    int widest = 0;
    for (int i = 0; i < win::ComboItemCount(control); ++i) {
      widest = std::max(widest, TextWidth(control, win::ComboItemText(control, i)));
    }
    // The arrow: a scroll bar's width at the control's DPI (GetSystemMetrics answers at the
    // system's).
    static const auto metric_for_dpi =
        reinterpret_cast<int(WINAPI*)(int, UINT)>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    const int arrow = metric_for_dpi ? metric_for_dpi(SM_CXVSCROLL, dpi)
                                     : MulDiv(GetSystemMetrics(SM_CXVSCROLL), static_cast<int>(dpi),
                                              static_cast<int>(win::SystemDpi()));
    return widest + arrow + win::Scaled(6, dpi);
  }
  if (cls == WC_BUTTONW) {
    const LONG kind = StyleOf(control) & BS_TYPEMASK;
    const bool box = kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
                     kind == BS_RADIOBUTTON;
    return TextWidth(control, shown) +
           (box ? win::CheckBoxWidth(dpi) + win::Scaled(4, dpi) : win::Scaled(8, dpi));
  }
  const bool wraps = (StyleOf(control) & SS_EDITCONTROL) != 0;
  if (cls == WC_STATICW && !wraps && !(StyleOf(control) & SS_ENDELLIPSIS))
    return TextWidth(control, shown);
  return 0;
}

// The height a label that wraps its text at its width needs for all its lines.
int NeededHeight(HWND control) {
  if (ClassOf(control) != WC_STATICW || !(StyleOf(control) & SS_EDITCONTROL)) return 0;
  const std::wstring text = win::ControlText(control);
  RECT room{};
  GetClientRect(control, &room);
  win::WindowDc screen(nullptr);
  win::SelectGuard select(screen.Get(),
                          reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &room,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  return room.bottom - room.top;
}

RECT PlaceIn(HWND control, HWND parent) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Every shown control of `parent` is wide enough for its text, lies within `parent` (a
// window as tall as its tallest page), and covers no other.
void ExpectTextsFit(HWND parent, UINT dpi) {
  RECT area{};
  GetClientRect(parent, &area);
  std::vector<HWND> shown;
  for (HWND control : ChildrenOf(parent)) {
    if (StyleOf(control) & WS_VISIBLE) shown.push_back(control);
  }
  for (HWND control : shown) {
    const RECT place = PlaceIn(control, parent);
    const std::string what = Narrow(win::ControlText(control)) + " (" +
                             std::to_string(GetDlgCtrlID(control)) + ", " +
                             Narrow(ClassOf(control)) + ")";
    EXPECT_GE(place.right - place.left, NeededWidth(control, dpi))
        << what << " is too narrow for its text";
    EXPECT_GE(place.bottom - place.top, NeededHeight(control))
        << what << " has no room for its lines";
    EXPECT_LE(place.right, area.right) << what << " reaches past its window";
    EXPECT_LE(place.bottom, area.bottom) << what << " reaches below its window";
    for (HWND other : shown) {
      if (other == control || ClassOf(other) == UPDOWN_CLASSW || ClassOf(control) == UPDOWN_CLASSW)
        continue;
      RECT overlap{};
      const RECT there = PlaceIn(other, parent);
      const RECT mine = place, theirs = there;
      if (GetDlgCtrlID(control) < GetDlgCtrlID(other) && IntersectRect(&overlap, &mine, &theirs)) {
        ADD_FAILURE() << what << " covers " << Narrow(win::ControlText(other)) << " ("
                      << GetDlgCtrlID(other) << ") " << mine.left << "," << mine.top << ","
                      << mine.right << "," << mine.bottom << " / " << theirs.left << ","
                      << theirs.top << "," << theirs.right << "," << theirs.bottom;
      }
    }
  }
}

void SetDpi(HWND window, UINT dpi) {
  RECT suggested{0, 0, 800, 800};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The notes below the Keys page's fields, with the longest key a field can show, or
// none. A note comes after the page is laid out, which does not make room for it.
void ShowHotkeyNotes(SettingsWindow& window, bool shown) {
  const std::wstring key = win::KeyCombinationName(MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F12);
  const std::wstring notes[kHotkeyCommands] = {
      win::Text(IDS_KEY_TAKEN, {key}),
      win::Text(IDS_KEY_ALREADY_USED, {key, win::Text(IDS_COMMAND_CLICK_THROUGH)}),
      win::Text(IDS_KEY_TYPES_CHARACTER, {key, L"@"}),
      win::Text(IDS_KEY_ALREADY_USED, {key, win::Text(IDS_COMMAND_SNOOZE)}),
      win::Text(IDS_KEY_TAKEN, {key})};
  for (int i = 0; i < kHotkeyCommands; ++i) {
    window.ShowHotkeyNote(static_cast<HotkeyCommand>(i), shown ? notes[i] : L"");
  }
}

TEST(LanguagesTest, EveryTextFitsItsControlAt96And144Dpi) {
  Settings settings;
  settings.behaviour.sound_file = L"C:\\Sounds\\Chime.wav";
  for (Language language : kAll) {
    Speaking speaking(language);
    NoEvents events;
    SettingsWindow window(events);
    window.BuildPages();
    window.Show(settings, 0);
    ThemeMakerWindow maker(events);
    for (UINT dpi : {96u, 144u}) {
      SCOPED_TRACE(testing::Message() << Narrow(win::ToWide(std::u16string(LanguageTag(language))))
                                      << " at " << dpi << " DPI");
      ShowHotkeyNotes(window, false);
      SetDpi(window.Handle(), dpi);
      SetDpi(maker.Handle(), dpi);
      ShowHotkeyNotes(window, true);
      HWND tabs = GetDlgItem(window.Handle(), kPages);
      RECT last{};
      TabCtrl_GetItemRect(tabs, TabCtrl_GetItemCount(tabs) - 1, &last);
      RECT strip{};
      GetClientRect(tabs, &strip);
      EXPECT_LE(last.right, strip.right)
          << "the tabs fit in one row: " << last.right << " > " << strip.right;
      for (HWND page : ChildrenOf(tabs)) ExpectTextsFit(page, dpi);
      ExpectTextsFit(maker.Handle(), dpi);
    }
  }
}

// A screen reader names a field by the label just before it, as dialogs have it, unless
// the program names it itself (which Wine's MSAA shows as the name asked for).
TEST(LanguagesTest, EveryFieldHasTheNameOfItsLabelOrOneOfItsOwn) {
  NoEvents events;
  SettingsWindow window(events);
  window.BuildPages();
  ThemeMakerWindow maker(events);
  std::vector<HWND> parents = ChildrenOf(GetDlgItem(window.Handle(), kPages));
  parents.push_back(maker.Handle());
  for (HWND parent : parents) {
    HWND before = nullptr;
    for (HWND control : ChildrenOf(parent)) {
      const std::wstring cls = ClassOf(control);
      const bool field = TakesKeyboard(control) && !IsButtonLike(control);
      if (field) {
        const bool labelled =
            before && ClassOf(before) == WC_STATICW && !win::ControlText(before).empty();
        win::ComPtr<IAccessible> object;
        std::wstring own;
        if (SUCCEEDED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible,
                                                 reinterpret_cast<void**>(object.Put())))) {
          VARIANT self{};
          self.vt = VT_I4;
          self.lVal = CHILDID_SELF;
          BSTR name = nullptr;
          if (SUCCEEDED(object->get_accName(self, &name)) && name) own = name;
          SysFreeString(name);
        }
        const bool named = !own.empty() && own != win::ControlText(control);
        EXPECT_TRUE(labelled || named)
            << Narrow(cls) << " " << GetDlgCtrlID(control) << " has no name";
      }
      if (cls != UPDOWN_CLASSW) before = control;
    }
  }
}

// The built-in reminder is the program's picture in English and is drawn from a recipe
// in the other languages, named for screen readers in each.
TEST(LanguagesTest, TheBuiltInReminderSpeaksTheLanguage) {
  const Theme english = DefaultTheme();
  EXPECT_FALSE(english.recipe) << "in English, the picture it always was";
  EXPECT_EQ(SpokenTextOf(english), L"Sit up straight & breathe");
  for (Language language : kOthers) {
    SCOPED_TRACE(Narrow(win::ToWide(std::u16string(LanguageTag(language)))));
    Speaking speaking(language);
    const Theme theme = DefaultTheme();
    ASSERT_TRUE(theme.recipe) << "drawn from a recipe";
    EXPECT_EQ(win::ToWide(theme.recipe->text), win::Text(IDS_BUILTIN_REMINDER_LINES));
    EXPECT_GT(theme.picture.Width(), 50);
    EXPECT_TRUE(theme.built_in);
    EXPECT_EQ(SpokenTextOf(theme), win::Text(IDS_BUILTIN_REMINDER_TEXT));
  }
}

}  // namespace
}  // namespace luvek::test
