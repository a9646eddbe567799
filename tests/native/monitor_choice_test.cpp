#include "overlay/monitor_choice.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

// The primary monitor in the middle of the list, a second one to its right, a third
// above the primary one's left half; each with a 40-pixel taskbar at its bottom.
const std::vector<MonitorInfo> kMonitors = {
    {u"\\\\.\\DISPLAY2", {1920, 0, 1280, 984}, false},
    {u"\\\\.\\DISPLAY1", {0, 0, 1920, 1040}, true},
    {u"\\\\.\\DISPLAY3", {0, -1080, 1920, 1040}, false},
};

TEST(MonitorChoiceTest, ChoosesTheMonitorToShowOn) {
  const struct {
    const char* what;
    MonitorChoice choice;
    Point cursor;
    std::optional<std::size_t> index;
  } cases[] = {
      {"primary", {MonitorKind::kPrimary, u""}, {2000, 10}, 1},
      {"named", {MonitorKind::kNamed, u"\\\\.\\DISPLAY2"}, {10, 10}, 0},
      {"named in another letter case", {MonitorKind::kNamed, u"\\\\.\\display3"}, {10, 10}, 2},
      {"named and gone goes to the primary", {MonitorKind::kNamed, u"\\\\.\\DISPLAY9"}, {2000, 10}, 1},
      {"named with a longer name is another", {MonitorKind::kNamed, u"\\\\.\\DISPLAY10"}, {2000, 10}, 1},
      {"named without a name", {MonitorKind::kNamed, u""}, {2000, 10}, 1},
      {"cursor on the second", {MonitorKind::kUnderCursor, u""}, {2500, 500}, 0},
      {"cursor on the third", {MonitorKind::kUnderCursor, u""}, {100, -50}, 2},
      {"cursor at the work area's top-left", {MonitorKind::kUnderCursor, u""}, {1920, 0}, 0},
      {"cursor on the right edge belongs to the next", {MonitorKind::kUnderCursor, u""}, {1919, 5}, 1},
      {"cursor on the primary's taskbar", {MonitorKind::kUnderCursor, u""}, {500, 1060}, 1},
      {"cursor on the second's taskbar", {MonitorKind::kUnderCursor, u""}, {1950, 1000}, 0},
      {"cursor on the third's taskbar", {MonitorKind::kUnderCursor, u""}, {100, -30}, 2},
      {"cursor far off every monitor", {MonitorKind::kUnderCursor, u""}, {9000, 9000}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseMonitor(c.choice, kMonitors, c.cursor), c.index);
  }
}

TEST(MonitorChoiceTest, NoMonitorOrNoneFlaggedPrimary) {
  for (MonitorKind kind : {MonitorKind::kPrimary, MonitorKind::kUnderCursor, MonitorKind::kNamed}) {
    EXPECT_EQ(ChooseMonitor({kind, u"\\\\.\\DISPLAY1"}, {}, {0, 0}), std::nullopt);
  }
  std::vector<MonitorInfo> unflagged = kMonitors;
  for (MonitorInfo& monitor : unflagged) monitor.primary = false;
  EXPECT_EQ(ChooseMonitor({MonitorKind::kPrimary, u""}, unflagged, {2000, 10}), 0u);
  EXPECT_EQ(ChooseMonitor({MonitorKind::kNamed, u"gone"}, unflagged, {2000, 10}), 0u);
}

TEST(MonitorChoiceTest, StoredFormReadsBackAndAnythingElseIsNone) {
  const struct {
    MonitorChoice choice;
    std::u16string text;
  } stored[] = {
      {{MonitorKind::kPrimary, u""}, u"primary"},
      {{MonitorKind::kUnderCursor, u""}, u"cursor"},
      {{MonitorKind::kNamed, u"\\\\.\\DISPLAY2"}, u"device;\\\\.\\DISPLAY2"},
      {{MonitorKind::kNamed, u"a;b"}, u"device;a;b"},
      {{MonitorKind::kNamed, std::u16string(64, u'x')}, u"device;" + std::u16string(64, u'x')},
  };
  for (const auto& c : stored) {
    EXPECT_EQ(MonitorChoiceToText(c.choice), c.text);
    EXPECT_EQ(MonitorChoiceFromText(c.text), c.choice);
  }
  const std::u16string bad[] = {
      u"", u"Primary", u"primary ", u"cursor;", u"device", u"device;", u"Device;X",
      u"device;" + std::u16string(65, u'x'), u"device;a\tb", std::u16string(u"device;a\0b", 9),
      u"device;a\u0085", u"\u0440rimary",
  };
  for (const std::u16string& text : bad) {
    EXPECT_EQ(MonitorChoiceFromText(text), std::nullopt) << text.size();
  }
  // A device name that could not be read back is written as what reading gives.
  EXPECT_EQ(MonitorChoiceToText({MonitorKind::kNamed, u""}), u"primary");
  EXPECT_EQ(MonitorChoiceToText({MonitorKind::kNamed, std::u16string(65, u'x')}), u"primary");
  EXPECT_EQ(MonitorChoiceToText({MonitorKind::kUnderCursor, u"ignored"}), u"cursor");
}

}  // namespace
}  // namespace luvek
