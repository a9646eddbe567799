#include "reminding/monitor_choice.h"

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
      {"named and gone goes to the primary",
       {MonitorKind::kNamed, u"\\\\.\\DISPLAY9"},
       {2000, 10},
       1},
      {"named with a longer name is another",
       {MonitorKind::kNamed, u"\\\\.\\DISPLAY10"},
       {2000, 10},
       1},
      {"named without a name", {MonitorKind::kNamed, u""}, {2000, 10}, 1},
      {"cursor on the second", {MonitorKind::kUnderCursor, u""}, {2500, 500}, 0},
      {"cursor on the third", {MonitorKind::kUnderCursor, u""}, {100, -50}, 2},
      {"cursor at the work area's top-left", {MonitorKind::kUnderCursor, u""}, {1920, 0}, 0},
      {"cursor on the right edge belongs to the next",
       {MonitorKind::kUnderCursor, u""},
       {1919, 5},
       1},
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

// Interface paths as Windows writes them: the model (a maker's code and a product
// number) and, per port, an instance.
constexpr char16_t kLaptopPath[] =
    u"\\\\?\\DISPLAY#LGD05E5#4&2f1b1c3a&0&UID265988#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
constexpr char16_t kLaptopOtherPortPath[] =
    u"\\\\?\\DISPLAY#LGD05E5#4&2f1b1c3a&0&UID8388688#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
constexpr char16_t kDellPath[] =
    u"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
constexpr char16_t kOtherDellPath[] =
    u"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4358#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
constexpr char16_t kThirdDellPath[] =
    u"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4359#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
constexpr char16_t kBenQPath[] =
    u"\\\\?\\DISPLAY#BNQ7F33#5&1a2b3c4d&0&UID4360#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

// After a restart: the laptop's own screen, two monitors of one model whose device
// names Windows swapped, and one whose path the system did not tell.
const std::vector<MonitorInfo> kRenumbered = {
    {u"\\\\.\\DISPLAY1", {0, 0, 1920, 1040}, true, kLaptopPath},
    {u"\\\\.\\DISPLAY2", {1920, 0, 2560, 1400}, false, kOtherDellPath},
    {u"\\\\.\\DISPLAY3", {4480, 0, 2560, 1400}, false, kDellPath},
    {u"\\\\.\\DISPLAY4", {-1280, 0, 1280, 984}, false, u""},
};

TEST(MonitorChoiceTest, FindsAMonitorByItsPathBeforeItsDeviceName) {
  const std::u16string dell_in_capitals = [] {
    std::u16string path = kDellPath;
    for (char16_t& c : path)
      c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    return path;
  }();
  const struct {
    const char* what;
    MonitorIdentity wanted;
    std::optional<std::size_t> index;
  } cases[] = {
      {"renumbered: found by its path", {u"\\\\.\\DISPLAY2", kDellPath, u"DELL U2720Q"}, 2},
      {"the path in other letter case", {u"\\\\.\\DISPLAY2", dell_in_capitals, u""}, 2},
      {"two of one model told apart", {u"\\\\.\\DISPLAY3", kOtherDellPath, u"DELL U2720Q"}, 1},
      {"an earlier version's device name", {u"\\\\.\\DISPLAY2", u"", u""}, 1},
      {"an earlier version's device name in other letter case", {u"\\\\.\\display3", u"", u""}, 2},
      {"its device name is another monitor's now",
       {u"\\\\.\\DISPLAY2", kBenQPath, u"BenQ"},
       std::nullopt},
      {"the monitor of its device name has no path", {u"\\\\.\\DISPLAY4", kBenQPath, u"BenQ"}, 3},
      {"another port: the one monitor of its model",
       {u"\\\\.\\DISPLAY7", kLaptopOtherPortPath, u""},
       0},
      {"another port, two monitors of its model",
       {u"\\\\.\\DISPLAY7", kThirdDellPath, u""},
       std::nullopt},
      {"gone", {u"\\\\.\\DISPLAY9", u"", u""}, std::nullopt},
      {"nothing known", {u"", u"", u""}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindMonitor(c.wanted, kRenumbered), c.index);
  }
  const MonitorChoice gone{
      .kind = MonitorKind::kNamed,
      .monitor = {.device = u"\\\\.\\DISPLAY2", .path = kBenQPath, .name = u"BenQ"}};
  EXPECT_EQ(ChooseMonitor(gone, kRenumbered, {5000, 10}), 0u) << "not connected: the primary one";
}

// A monitor known by its path, and its name shown while it is not connected, are
// stored with the device name; a value of an earlier version reads as it did.
TEST(MonitorChoiceTest, StoredFormOfAMonitorWithItsPath) {
  const std::u16string dell = kDellPath;
  const std::u16string longest = u"\\\\?\\" + std::u16string(kMaxMonitorPathLength - 4, u'p');
  const struct {
    MonitorIdentity monitor;
    std::u16string text;
  } stored[] = {
      {{u"\\\\.\\DISPLAY2", dell, u"DELL U2720Q"}, u"\\\\.\\DISPLAY2;" + dell + u";DELL U2720Q"},
      {{u"\\\\.\\DISPLAY2", dell, u""}, u"\\\\.\\DISPLAY2;" + dell + u";"},
      {{u"\\\\.\\DISPLAY2", dell, u"A;B"}, u"\\\\.\\DISPLAY2;" + dell + u";A;B"},
      {{u"\\\\.\\DISPLAY2", longest, std::u16string(64, u'n')},
       u"\\\\.\\DISPLAY2;" + longest + u";" + std::u16string(64, u'n')},
      {{u"\\\\.\\DISPLAY2", u"", u""}, u"\\\\.\\DISPLAY2"},
      {{u"a;b", u"", u""}, u"a;b"},
      {{u"a;\\\\?\\x", u"", u""}, u"a;\\\\?\\x"},
  };
  for (const auto& c : stored) {
    EXPECT_EQ(MonitorIdentityToText(c.monitor), c.text);
    EXPECT_EQ(MonitorIdentityFromText(c.text), c.monitor);
    const MonitorChoice choice{.kind = MonitorKind::kNamed, .monitor = c.monitor};
    EXPECT_EQ(MonitorChoiceToText(choice), u"device;" + c.text);
    EXPECT_EQ(MonitorChoiceFromText(u"device;" + c.text), choice);
  }
  // What cannot be stored is left out, down to the device name alone.
  const struct {
    MonitorIdentity monitor;
    std::u16string text;
  } written[] = {
      {{u"\\\\.\\D", longest + u"p", u"N"}, u"\\\\.\\D"},
      {{u"\\\\.\\D", u"C:\\not\\an\\interface", u"N"}, u"\\\\.\\D"},
      {{u"\\\\.\\D", dell + u";x", u"N"}, u"\\\\.\\D"},
      {{u"\\\\.\\D", dell, u"tab\tname"}, u"\\\\.\\D;" + dell + u";"},
      {{u"\\\\.\\D", dell, std::u16string(65, u'n')}, u"\\\\.\\D;" + dell + u";"},
      {{u"a;b", dell, u"N"}, u"a;b"},
  };
  for (const auto& c : written) EXPECT_EQ(MonitorIdentityToText(c.monitor), c.text);
  // A stored text of no other shape is a device name, which a choice keeps to 64 units.
  EXPECT_EQ(MonitorChoiceFromText(u"device;\\\\.\\D;" + longest + u"p;N"), std::nullopt);
  EXPECT_EQ(MonitorChoiceFromText(u"device;\\\\.\\D;" + dell + u";tab\tname"), std::nullopt);
  EXPECT_EQ(MonitorChoiceToText({MonitorKind::kNamed, {std::u16string(65, u'x'), dell, u"N"}}),
            u"primary");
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
      u"",
      u"Primary",
      u"primary ",
      u"cursor;",
      u"device",
      u"device;",
      u"Device;X",
      u"device;" + std::u16string(65, u'x'),
      u"device;a\tb",
      std::u16string(u"device;a\0b", 9),
      u"device;a\u0085",
      u"\u0440rimary",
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
