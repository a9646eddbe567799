#include <gtest/gtest.h>

#include "overlay/capture_exclusion.h"
#include "overlay/full_screen.h"
#include "reminding/fade.h"
#include "reminding/reminder_schedule.h"

namespace luvek {
namespace {

TEST(ReminderScheduleTest, StoredFormRoundTripsAndRefusesAnythingElse) {
  const ReminderSchedule every{.always = false, .every_minutes = 20, .for_seconds = 30};
  EXPECT_EQ(ScheduleToText(ReminderSchedule{}), u"always");
  EXPECT_EQ(ScheduleToText(every), u"every;20;30");
  for (const ReminderSchedule& s :
       {ReminderSchedule{}, every,
        ReminderSchedule{.always = false, .every_minutes = 1, .for_seconds = 5},
        ReminderSchedule{.always = false, .every_minutes = 240, .for_seconds = 600}}) {
    EXPECT_EQ(ScheduleFromText(ScheduleToText(s)), s);
  }
  for (const char16_t* bad : {u"", u"Always", u"always ", u"every", u"every;20", u"every;20;",
                              u"every;;30", u"every;0;30", u"every;241;30", u"every;20;4",
                              u"every;20;601", u"every;020;30", u"every;-1;30", u"every;20;30;",
                              u"every;20;3x", u"every; 20;30", u"every;99999999999;30"}) {
    EXPECT_FALSE(ScheduleFromText(bad))
        << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  }
}

TEST(ReminderScheduleTest, ShowsAtOnceThenEveryPeriodWithFades) {
  const ReminderSchedule s{
      .always = false, .every_minutes = 1, .for_seconds = 5};  // a 5.8 s showing every minute
  const std::int64_t f = kScheduleFadeMs;
  const struct {
    std::int64_t at;
    double level;
    std::optional<std::int64_t> next_change;
  } cases[] = {
      {0, 0.0, 0},
      {f / 2, 0.5, 0},
      {f, 1.0, 5000},
      {f + 5000, 0.0 + 1.0, 0},
      {f + 5000 + f / 4, 0.75, 0},
      {2 * f + 5000, 0.0, 60000 - (2 * f + 5000)},
      {59999, 0.0, 1},
      {60000, 0.0, 0},
      {60000 + f + 100, 1.0, 4900},
      {10 * 60000 + f / 2, 0.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    EXPECT_DOUBLE_EQ(ScheduledLevel(s, c.at), c.level);
    EXPECT_EQ(MsUntilScheduleChange(s, c.at), c.next_change);
  }
}

TEST(ReminderScheduleTest, AlwaysAndShowingsLongerThanThePeriodNeverHide) {
  const ReminderSchedule longer{.always = false, .every_minutes = 5, .for_seconds = 600};
  for (std::int64_t at : {kScheduleFadeMs, std::int64_t{300000}, std::int64_t{3600000}}) {
    EXPECT_EQ(ScheduledLevel(ReminderSchedule{}, at), 1.0);
    EXPECT_EQ(ScheduledLevel(longer, at), 1.0);
    EXPECT_FALSE(MsUntilScheduleChange(longer, at));
  }
  EXPECT_EQ(ScheduledLevel(ReminderSchedule{}, 0), 1.0) << "no fade in for always";
  EXPECT_FALSE(MsUntilScheduleChange(ReminderSchedule{}, 0));
  EXPECT_EQ(MsUntilScheduleChange(longer, 0), 0) << "it still fades in";
}

TEST(FadeTest, MovesAtItsRateAndTurnsBackFromWhereItIs) {
  Fade fade(1.0, 187.5);  // 1 to 0.2 in 150 ms
  EXPECT_FALSE(fade.MovingAt(0));
  fade.SetTarget(0.2, 1000);
  EXPECT_DOUBLE_EQ(fade.LevelAt(1000), 1.0);
  EXPECT_DOUBLE_EQ(fade.LevelAt(1075), 0.6);
  EXPECT_TRUE(fade.MovingAt(1075));
  EXPECT_DOUBLE_EQ(fade.LevelAt(1150), 0.2);
  EXPECT_FALSE(fade.MovingAt(5000));
  fade.SetTarget(1.0, 5000);
  fade.SetTarget(0.2, 5075);  // turned back half-way: 75 ms back down
  EXPECT_DOUBLE_EQ(fade.LevelAt(5075), 0.6);
  EXPECT_DOUBLE_EQ(fade.LevelAt(5150), 0.2);
  fade.SetTarget(0.2, 6000);  // the same target changes nothing
  EXPECT_DOUBLE_EQ(fade.LevelAt(6000), 0.2);
}

TEST(FadeTest, FadedAlphaRoundsAndStaysInRange) {
  const struct {
    int opacity;
    double level;
    int alpha;
  } cases[] = {{255, 1.0, 255}, {255, 0.2, 51},  {128, 0.2, 26}, {200, 0.0, 0},
               {200, 0.5, 100}, {300, 1.0, 255}, {-5, 1.0, 0},   {255, 1.5, 255}};
  for (const auto& c : cases) EXPECT_EQ(FadedAlpha(c.opacity, c.level), c.alpha);
}

TEST(FullScreenTest, StepsAsideOnlyForAProgramCoveringTheOverlaysMonitor) {
  const Rect monitor{0, 0, 1920, 1080};
  const ForegroundWindow covering{true, false, {-8, -8, 1936, 1096}, monitor, true};
  const ForegroundWindow maximised{true, false, {0, 0, 1920, 1040}, monitor, true};
  const auto with = [](ForegroundWindow w, auto change) {
    change(w);
    return w;
  };
  const struct {
    const char* what;
    UserActivity activity;
    ForegroundWindow foreground;
    bool step_aside;
  } cases[] = {
      {"covers its monitor", UserActivity::kOther, covering, true},
      {"exactly its monitor", UserActivity::kOther,
       with(covering, [&](auto& w) { w.bounds = monitor; }), true},
      {"maximised, the taskbar shows", UserActivity::kOther, maximised, false},
      {"framed, maximised where no taskbar shows", UserActivity::kOther,
       with(covering, [](auto& w) { w.has_frame = true; }), false},
      {"framed and exactly its monitor", UserActivity::kOther,
       with(covering,
            [&](auto& w) {
              w.bounds = monitor;
              w.has_frame = true;
            }),
       false},
      {"framed, shell says busy", UserActivity::kBusy,
       with(covering, [](auto& w) { w.has_frame = true; }), true},
      {"framed, shell says Direct3D", UserActivity::kDirect3dFullScreen,
       with(covering, [](auto& w) { w.has_frame = true; }), true},
      {"on another monitor", UserActivity::kOther,
       with(covering, [](auto& w) { w.on_overlays_monitor = false; }), false},
      {"the desktop or our own", UserActivity::kOther,
       with(covering, [](auto& w) { w.is_shell_or_ours = true; }), false},
      {"no foreground", UserActivity::kOther, ForegroundWindow{}, false},
      {"shell says Direct3D", UserActivity::kDirect3dFullScreen, maximised, true},
      {"shell says busy", UserActivity::kBusy, maximised, true},
      {"busy on another monitor", UserActivity::kBusy,
       with(maximised, [](auto& w) { w.on_overlays_monitor = false; }), false},
      {"presentation mode", UserActivity::kPresentation, ForegroundWindow{}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FullScreenProgramInFront(c.activity, c.foreground), c.step_aside) << c.what;
}

// Before Windows 10 version 2004 the request to leave a window out of captures blacks
// it out instead; Windows 11 keeps the major version 10.
TEST(CaptureExclusionTest, OnlyFromWindows10Version2004On) {
  const struct {
    const char* what;
    SystemVersion version;
    bool excludes;
  } cases[] = {
      {"Windows 7", {6, 1, 7601}, false},
      {"Windows 8.1", {6, 3, 9600}, false},
      {"Windows 10 1507", {10, 0, 10240}, false},
      {"Windows 10 1909", {10, 0, 18363}, false},
      {"one build before 2004", {10, 0, 19040}, false},
      {"Windows 10 2004", {10, 0, 19041}, true},
      {"Windows 10 22H2", {10, 0, 19045}, true},
      {"Windows 11", {10, 0, 22631}, true},
      {"a later major version", {11, 0, 100}, true},
      {"nothing known", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ExcludesFromCapture(c.version), c.excludes) << c.what;
}

}  // namespace
}  // namespace luvek
