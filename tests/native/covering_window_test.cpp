#include "base/covering_window.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

// The windows that open over the overlay's corner, the bottom right where the tray's
// menus and flyouts open, and what each means for going back above them.
TEST(CoveringWindowTest, TransientPopupsAreLeftAboveAndCloakedWindowsUnseen) {
  const struct {
    const char* what;
    WindowFacts facts;
    Cover cover;
  } cases[] = {
      {"a program's main window",
       {u"Notepad", false, false, false, false, false},
       Cover::kOrdinaryWindow},
      {"an always-on-top popup",
       {u"Stickies", false, false, true, false, false},
       Cover::kOrdinaryWindow},
      {"a tool palette with a caption",
       {u"Palette", true, false, false, false, false},
       Cover::kOrdinaryWindow},
      {"a context menu", {u"#32768", false, false, true, false, false}, Cover::kTransientPopup},
      {"a menu's shadow", {u"SysShadow", false, false, true, false, false}, Cover::kTransientPopup},
      {"a tooltip",
       {u"tooltips_class32", false, false, true, false, false},
       Cover::kTransientPopup},
      {"a tooltip's class in other case",
       {u"Tooltips_Class32", false, false, true, false, false},
       Cover::kTransientPopup},
      {"a XAML flyout",
       {u"Xaml_WindowedPopupClass", false, false, true, false, false},
       Cover::kTransientPopup},
      {"a tray flyout: tool popup",
       {u"TrayFlyout", true, false, true, false, false},
       Cover::kTransientPopup},
      {"a drop-down: no-activate popup",
       {u"DropDown", false, true, true, false, false},
       Cover::kTransientPopup},
      {"a menu drawn by its program",
       {u"OwnMenu", false, false, true, true, false},
       Cover::kTransientPopup},
      {"a window of a thread in menu mode",
       {u"Editor", false, false, false, true, false},
       Cover::kTransientPopup},
      {"a window on another desktop",
       {u"Notepad", false, false, false, false, true},
       Cover::kNothing},
      {"a suspended app's frame",
       {u"ApplicationFrameWindow", false, false, false, false, true},
       Cover::kNothing},
      {"a cloaked menu", {u"#32768", false, false, true, false, true}, Cover::kNothing},
      {"a class that only begins like a menu's",
       {u"#327680", false, false, true, false, false},
       Cover::kOrdinaryWindow},
      {"no class name", {u"", false, false, false, false, false}, Cover::kOrdinaryWindow},
  };
  for (const auto& c : cases) EXPECT_EQ(CoverOf(c.facts), c.cover) << c.what;
}

// One transient popup among the windows over ours holds ours where they are, whichever
// comes first; one ordinary window, with nothing transient, brings them back.
TEST(CoveringWindowTest, ATransientPopupOutweighsOrdinaryWindows) {
  const struct {
    Cover a, b, combined;
  } cases[] = {
      {Cover::kNothing, Cover::kNothing, Cover::kNothing},
      {Cover::kNothing, Cover::kOrdinaryWindow, Cover::kOrdinaryWindow},
      {Cover::kOrdinaryWindow, Cover::kNothing, Cover::kOrdinaryWindow},
      {Cover::kOrdinaryWindow, Cover::kTransientPopup, Cover::kTransientPopup},
      {Cover::kTransientPopup, Cover::kOrdinaryWindow, Cover::kTransientPopup},
      {Cover::kTransientPopup, Cover::kNothing, Cover::kTransientPopup},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Combined(c.a, c.b), c.combined)
        << static_cast<int>(c.a) << " " << static_cast<int>(c.b);
  }
}

}  // namespace
}  // namespace luvek
