// The settings store against the real registry (each Wine run starts from a fresh
// prefix): what a load makes of whatever is stored, what a save leaves behind, and
// the Run entry that starts Luvek with Windows.
#include <windows.h>
#include <gtest/gtest.h>
// after windows.h, which it needs
#include <sddl.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "reminding/pause.h"
#include "reminding/working_hours.h"
#include "settings/reminder_rules.h"
#include "settings/run_entry_win.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "support/import_override.h"
#include "support/program_path_override.h"
#include "support/refused_write.h"
#include "win/error.h"
#include "win/files.h"
#include "win/handles.h"

// The slot through which the store creates and opens keys for writing.
extern "C" decltype(&RegCreateKeyExW) __imp_RegCreateKeyExW;

namespace luvek {
namespace {

// One stored value as raw type and bytes, so a test can put anything a damaged or
// foreign registry might hold.
struct Raw {
  // The registry type code, kept apart from the bytes so the two can disagree: a REG_DWORD of two
  // or eight bytes or a REG_SZ cut in the middle of a unit can both be expressed.
  DWORD type;
  std::vector<BYTE> bytes;
  // Type and bytes must both match. The same text stored as REG_SZ and as REG_EXPAND_SZ is
  // unequal, and so is a text with its NUL and the same one without, so the tests compare the
  // exact stored form.
  bool operator==(const Raw&) const = default;
};
using Values = std::map<std::wstring, Raw>;

// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Raw. Without it a failed comparison of whole maps would show the struct in a form that is hard
// to read.
void PrintTo(const Raw& raw, std::ostream* out) {
  *out << "type " << raw.type << ", " << raw.bytes.size() << " bytes";
  // Longer values show their size alone; the row with a megabyte of text would otherwise print
  // over a million numbers when it fails.
  if (raw.bytes.size() <= 32) {
    // The cast matters: BYTE is an unsigned char, which a stream would print as a character
    // instead of a number.
    for (BYTE b : raw.bytes) *out << ' ' << static_cast<int>(b);
  }
}

// Takes the bytes exactly as listed and adds no terminator, so a test can leave out the NUL, give
// an odd length or store nothing at all.
Raw Bytes(DWORD type, std::initializer_list<BYTE> bytes) { return {type, bytes}; }
// Text with its terminating NUL, as Windows stores it.
Raw Text(const std::wstring& text, DWORD type = REG_SZ) {
  // c_str() guarantees a NUL after the last unit, so reading size() + 1 units stays within the
  // string. L"Ink" becomes four units, eight bytes. The length comes from size(), so a NUL inside
  // the text would be kept too.
  const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
  return {type, {first, first + (text.size() + 1) * sizeof(wchar_t)}};
}
// REG_MULTI_SZ: each entry and its NUL, then one more NUL; no entries is two NULs.
Raw MultiText(const std::vector<std::wstring>& texts) {
  // For {L"Ink", L"Calm"} this builds 3 + 1 + 4 + 1 units and the closing NUL, ten units or 20
  // bytes. The length has to come from size() below, as the first NUL would end the text for
  // anything that looks for a terminator.
  std::wstring units;
  for (const std::wstring& text : texts) units += text + L'\0';
  // With no entries the loop adds nothing, so this NUL and the closing one make up the pair.
  if (texts.empty()) units += L'\0';
  units += L'\0';
  const auto* first = reinterpret_cast<const BYTE*>(units.data());
  return {REG_MULTI_SZ, {first, first + units.size() * sizeof(wchar_t)}};
}
// Copies the number as it lies in memory, least significant byte first on Windows: Dword(120)
// holds the bytes 120, 0, 0, 0.
Raw Dword(DWORD value) {
  const auto* first = reinterpret_cast<const BYTE*>(&value);
  return {REG_DWORD, {first, first + sizeof(value)}};
}

// Tells two cases apart that tests rely on: nullopt for a key that cannot be opened, and an empty
// map for a key that is there without values. Subkeys are not looked at, so a reminder's subkey
// needs a call with its own path.
std::optional<Values> ReadKey(const wchar_t* path) {
  win::RegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
    key.Release();
    return std::nullopt;
  }
  Values values;
  // Value names in the registry have at most 16383 characters, so the longest one and its NUL fit.
  std::vector<wchar_t> name(16384);
  // Four mebibytes. The largest value stored here, 512 * 1024 units and a NUL, takes 1,048,578
  // bytes, so it fits well. A test with larger data must raise this, since the enumeration stops
  // at a value that does not fit.
  std::vector<BYTE> data(4 << 20);
  for (DWORD i = 0;; ++i) {
    // Both sizes go in as the room available and come out as the lengths found, so they are set
    // anew for each value. Left from the round before, they would offer the next value no more
    // room than the last one took.
    DWORD name_length = static_cast<DWORD>(name.size());
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key.Get(), i, name.data(), &name_length, nullptr, &type, data.data(),
                      &size) != ERROR_SUCCESS) {
      break;
    }
    // The returned name length leaves out the NUL, and size is the number of bytes really stored.
    // Using both keeps whatever the buffers still hold from an earlier, longer value out of the
    // result.
    values[std::wstring(name.data(), name_length)] = {type, {data.begin(), data.begin() + size}};
  }
  return values;
}

// A missing Run key and a Run key without this value give the same answer, nullopt, so callers
// need not care whether Windows or an earlier test has created the key.
std::optional<Raw> RunValue() {
  const std::optional<Values> run = ReadKey(kRunKey);
  if (!run || !run->contains(kRunValueName)) return std::nullopt;
  return run->at(kRunValueName);
}

// Creates the key and any missing parents, then sets the given values over what is there; other
// values stay. An empty map therefore just makes the key. The assertions need a void function, and
// a failing one leaves this function but not the test that called it.
void PutValues(const wchar_t* path, const Values& values) {
  win::RegKey key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, key.Put(), nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, raw] : values) {
    // RegSetValueExW counts a NUL that follows text data as part of it (Windows does
    // too); a non-NUL unit after the data keeps the bytes exactly as given.
    std::vector<BYTE> padded = raw.bytes;
    // The two bytes make one unit that is not NUL. They are never part of the value, as the size
    // passed below is that of raw.bytes, not of padded. They also give the call a real buffer when
    // the value has no bytes.
    padded.insert(padded.end(), {0xFF, 0xFF});
    ASSERT_EQ(RegSetValueExW(key.Get(), name.c_str(), 0, raw.type, padded.data(),
                             static_cast<DWORD>(raw.bytes.size())),
              ERROR_SUCCESS);
  }
}

// Asks for WRITE_DAC alone, so it can also open a key whose list denies the setting of values,
// which is how a locked key gets unlocked again. Returns false when the key does not exist.
bool SetKeySecurity(const wchar_t* path, const wchar_t* sddl) {
  win::RegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, WRITE_DAC, key.Put()) != ERROR_SUCCESS) {
    key.Release();
    return false;
  }
  PSECURITY_DESCRIPTOR sd = nullptr;
  // The conversion allocates the descriptor, and the caller must free it with LocalFree once the
  // key has been given its list.
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) {
    return false;
  }
  const bool done = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, sd) == ERROR_SUCCESS;
  LocalFree(sd);
  return done;
}

// Everyone may do anything but change values.
constexpr wchar_t kDenyWrites[] = L"D:(D;;0x2;;;WD)(A;;KA;;;WD)";

// No settings key and no Run value, whatever an earlier test left.
void StartFromScratch() {
  SetKeySecurity(kSettingsKey, L"D:(A;;KA;;;WD)");  // a test may have locked the key
  // The results of both deletions are ignored, since having nothing to delete is the usual case;
  // the assertions after them check the state that counts. The unlocking has to come first, or a
  // test that locked the key could leave it in the way of the next.
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName);
  ASSERT_FALSE(ReadKey(kSettingsKey));
  ASSERT_FALSE(RunValue());
}

// GetModuleFileNameW returns the length without the NUL, and resize cuts the buffer down to it; a
// failed call returns 0 and so gives an empty path. Under a ProgramPathOverride it is expected to
// report the path given there.
std::wstring ModulePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// Takes the settings by value, so a shared constant such as kDefaults is copied and stays as it
// was. That lets a table row name just the fields in which it differs.
Settings With(Settings s, auto change) {
  change(s);
  return s;
}

// A monitor's device interface path, as Windows writes it.
constexpr wchar_t kDellPath[] =
    L"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
// The same path once more in char16_t, the type in which places and monitors hold their names,
// while the registry text is wchar_t. The two constants must stay equal, or the rows that load
// this path fail.
constexpr char16_t kDellPath16[] =
    u"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

// Distinct from every default, so a value left alone by a load shows.
const Settings kUntouched = With(Settings{}, [](Settings& s) {
  // These settings serve two opposite checks. A load from a readable key must replace them with
  // stored values or defaults, while a load from a locked key must leave them all as they are. A
  // setting added to the store needs an unusual value here, or a load that forgets it can go
  // unnoticed.
  s.status = L"untouched";
  s.reminders[0].opacity = 77;
  s.reminders[0].click_through = false;
  s.start_with_windows = false;
  s.show_splash = false;
  s.reminders[0].theme_id = L"Untouched";
  s.reminders[0].alignment = Alignment::kWhereIPutIt;
  s.reminders[0].place = RememberedPlace{
      .corner = Corner::kTopLeft, .dx = 5, .dy = 6, .monitor = {.device = u"\\\\.\\DISPLAY7"}};
  s.behaviour = BehaviourChoices{
      .fade_under_cursor = false, .out_of_the_way = false, .hidden_from_capture = true};
  s.reminders[0].schedule = ReminderSchedule{.always = false, .every_minutes = 7, .for_seconds = 8};
  s.reminders[0].schedule.keep_to_clock = true;
  s.reminders[0].schedule.until_answered = true;
  s.reminders[0].schedule.at_times_of_day = true;
  s.reminders[0].schedule.times_of_day = {77};
  s.reminders[0].snooze_minutes = 30;
  s.reminders[0].catch_up = false;
});
// What a load is expected to give for values that are missing, mistyped or damaged. Table rows
// start from it and change the fields that their stored values set.
const Settings kDefaults{};

// Copies unit by unit. Both types have 16 bits on Windows, so surrogate pairs come through
// unchanged.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// A value as the registry holds it once a save wrote it; none for one a save removes.
std::optional<Raw> RawForm(const StoredSetting& value) {
  switch (value.form) {
    case StoredForm::kFlag:
      // Settings keep no trace of the number a flag was stored as. One stored as 2 loads as set,
      // and the save is then expected to write the one form that a set flag has.
      return Dword(value.flag);
    case StoredForm::kText:
      return Text(value.text);
    case StoredForm::kTextList: {
      // Copied without adding a terminator, unlike Text, so value.text has to bring the NUL after
      // each entry and the closing one itself.
      const auto* first = reinterpret_cast<const BYTE*>(value.text.data());
      return Raw{REG_MULTI_SZ, {first, first + value.text.size() * sizeof(wchar_t)}};
    }
    case StoredForm::kNone:
      break;
  }
  return std::nullopt;
}

// What a save of `s` must leave in the settings key.
Values SavedForm(const Settings& s) {
  // Built from SettingsKeyValues, so it follows the store's own list of values and does not pin
  // their spelling; the literal texts in the test of several reminders do that. Values without a
  // stored form are left out, so comparing whole maps also checks that they are gone from the key.
  Values values;
  for (const StoredSetting& value : SettingsKeyValues(s)) {
    if (const std::optional<Raw> raw = RawForm(value)) values[value.name] = *raw;
  }
  return values;
}

void ExpectText(const std::wstring& actual, const std::wstring& expected) {
  // A megabyte of text would drown the report, so print sizes and a start.
  EXPECT_TRUE(actual == expected) << "text of " << actual.size() << " units is not the expected "
                                  << expected.size() << " units: "
                                  << std::string(
                                         actual.begin(),
                                         actual.begin() + std::min<size_t>(actual.size(), 40));
}

// Uses expectations, not assertions, so one run reports all fields that differ. Enums are cast to
// print as numbers; the structs compared inside EXPECT_TRUE report just that they differ. A field
// added to Reminder has to be added here as well, or its loss between save and load would pass
// unseen.
void ExpectReminder(const Reminder& actual, const Reminder& expected) {
  EXPECT_EQ(actual.number, expected.number);
  EXPECT_EQ(actual.name, expected.name);
  EXPECT_EQ(actual.enabled, expected.enabled);
  EXPECT_EQ(actual.texts, expected.texts);
  EXPECT_EQ(static_cast<int>(actual.order), static_cast<int>(expected.order));
  ExpectText(actual.theme_id, expected.theme_id);
  EXPECT_EQ(actual.opacity, expected.opacity);
  EXPECT_EQ(actual.click_through, expected.click_through);
  EXPECT_EQ(static_cast<int>(actual.alignment), static_cast<int>(expected.alignment));
  EXPECT_TRUE(actual.place == expected.place);
  EXPECT_TRUE(actual.monitor == expected.monitor);
  EXPECT_TRUE(actual.schedule == expected.schedule);
  EXPECT_EQ(actual.snooze_minutes, expected.snooze_minutes);
  EXPECT_EQ(actual.catch_up, expected.catch_up);
  EXPECT_TRUE(actual.program_rule == expected.program_rule);
}

void ExpectSettings(const Settings& actual, const Settings& expected) {
  ExpectText(actual.status, expected.status);
  EXPECT_EQ(actual.start_with_windows, expected.start_with_windows);
  EXPECT_EQ(actual.show_splash, expected.show_splash);
  EXPECT_TRUE(actual.behaviour == expected.behaviour);
  EXPECT_TRUE(actual.pause == expected.pause);
  EXPECT_TRUE(actual.hotkeys == expected.hotkeys);
  EXPECT_EQ(actual.language, expected.language);
  // Has to be an assertion: the loop indexes both lists by the length of the actual one, and a
  // list longer than expected would be read past its end.
  ASSERT_EQ(actual.reminders.size(), expected.reminders.size());
  for (std::size_t i = 0; i < actual.reminders.size(); ++i) {
    // Counts positions from 1, which need not be the reminder's own number: in a list of the
    // numbers 1, 2 and 7 the last is reported as reminder 3.
    SCOPED_TRACE(testing::Message() << "reminder " << i + 1);
    ExpectReminder(actual.reminders[i], expected.reminders[i]);
  }
}

// Every test starts and ends with no settings key and no Run value.
class SettingsStoreTest : public testing::Test {
 protected:
  // Cleaning before the test as well covers a run that ended without its TearDown. A fatal failure
  // in here keeps googletest from running the test body, so no test starts on leftovers.
  void SetUp() override { StartFromScratch(); }
  void TearDown() override { StartFromScratch(); }
};

TEST_F(SettingsStoreTest, LoadReadsWhatIsStoredAndSaveWritesItBackTyped) {
  struct Case {
    const char* what;
    // An absent key is not the same as an empty map, for which PutValues would create the key.
    std::optional<Values> stored;  // nullopt: no settings key at all
    bool run_value_before;
    // Used three times: as the result of the first load, as the source of what the save must
    // write, and as the result of loading that again.
    Settings loaded;
  };
  // 512 * 1024 units of two bytes are one mebibyte, without the NUL that Text adds.
  const std::wstring megabyte_text(512 * 1024, L'x');
  const Case cases[] = {
      {"first start", std::nullopt, false, kDefaults},
      {"everything stored",
       Values{{kStatusValue, Text(L"1")},
              {kOpacityValue, Text(L"120")},
              {kClickThroughValue, Dword(0)},
              {kStartWithWindowsValue, Dword(0)},
              {kThemeIdValue, Text(L"Ink")},
              {kAlignmentValue, Text(L"cr")},
              {kShowSplashValue, Dword(0)}},
       true,
       With(kDefaults,
            [](Settings& s) {
              s.status = L"1";
              s.reminders[0].opacity = 120;
              s.reminders[0].click_through = false;
              s.start_with_windows = false;
              s.show_splash = false;
              s.reminders[0].theme_id = L"Ink";
              s.reminders[0].alignment = Alignment::kCentreRight;
            })},
      {"how the overlay behaves, stored",
       Values{{kFadeUnderCursorValue, Dword(0)},
              {kOutOfTheWayValue, Dword(0)},
              {kPrivateValue, Dword(1)},
              {kScheduleValue, Text(L"every;20;30")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              s.behaviour = BehaviourChoices{
                  .fade_under_cursor = false, .out_of_the_way = false, .hidden_from_capture = true};
              // "every;20;30" reads as every 20 minutes for 30 seconds. A schedule of this form
              // also turns off showing all the time.
              s.reminders[0].schedule =
                  ReminderSchedule{.always = false, .every_minutes = 20, .for_seconds = 30};
            })},
      {"where the user put it",
       Values{{kAlignmentValue, Text(L"user")},
              {kPositionValue, Text(L"tl;10;20;\\\\.\\DISPLAY2")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              s.reminders[0].alignment = Alignment::kWhereIPutIt;
              s.reminders[0].place = RememberedPlace{.corner = Corner::kTopLeft,
                                                     .dx = 10,
                                                     .dy = 20,
                                                     .monitor = {.device = u"\\\\.\\DISPLAY2"}};
            })},
      {"where the user put it and the monitor chosen, known by their interface path",
       Values{{kAlignmentValue, Text(L"user")},
              {kPositionValue,
               Text(L"tl;10;20;\\\\.\\DISPLAY2;" + std::wstring(kDellPath) + L";DELL U2720Q")},
              {kMonitorValue, Text(L"device;\\\\.\\DISPLAY3;" + std::wstring(kDellPath) + L";")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              s.reminders[0].alignment = Alignment::kWhereIPutIt;
              // After corner, offsets and device, the stored text may go on with the monitor's
              // interface path and its name. The row before this one stops at the device, and both
              // forms have to load.
              s.reminders[0].place = RememberedPlace{
                  .corner = Corner::kTopLeft,
                  .dx = 10,
                  .dy = 20,
                  .monitor = {
                      .device = u"\\\\.\\DISPLAY2", .path = kDellPath16, .name = u"DELL U2720Q"}};
              // The stored text ends in a semicolon with nothing after it, so the name loads as
              // empty while device and path are still taken.
              s.reminders[0].monitor = {
                  .kind = MonitorKind::kNamed,
                  .monitor = {.device = u"\\\\.\\DISPLAY3", .path = kDellPath16, .name = u""}};
            })},
      {"values out of their limits or damaged: held within them or their defaults",
       Values{{kOpacityValue, Text(L"10")},
              {kAlignmentValue, Text(L"CR")},
              {kScheduleValue, Text(L"every;0;30")},
              {kPositionValue, Text(L"somewhere")}},
       false, With(kDefaults, [](Settings& s) { s.reminders[0].opacity = kMinOpacity; })},
      {"when it shows, how it is answered and caught up, stored beside the schedule",
       Values{{kScheduleValue, Text(L"every;30;60")},
              {kTimesOfDayValue, Text(L"on;1111100;540,810")},
              {kKeepToClockValue, Dword(1)},
              {kUntilAnsweredValue, Dword(1)},
              {kSnoozeMinutesValue, Text(L"15")},
              {kCatchUpValue, Dword(0)}},
       false,
       With(kDefaults,
            [](Settings& s) {
              ReminderSchedule& schedule = s.reminders[0].schedule;
              schedule = ReminderSchedule{.always = false, .every_minutes = 30, .for_seconds = 60};
              // "on;1111100;540,810" holds the switch, one digit for each of the seven days, and
              // the times as minutes since midnight: 540 / 60 is 9:00 and 810 is 13:30. The first
              // five days come out as true and the last two as false.
              schedule.at_times_of_day = true;
              schedule.times_of_day = {540, 810};
              schedule.days = {true, true, true, true, true, false, false};
              schedule.keep_to_clock = true;
              schedule.until_answered = true;
              s.reminders[0].snooze_minutes = 15;
              s.reminders[0].catch_up = false;
            })},
      {"times of day and a snooze length damaged: their defaults",
       Values{{kScheduleValue, Text(L"every;30;60")},
              {kTimesOfDayValue, Text(L"on;1111100;810,540")},
              {kSnoozeMinutesValue, Text(L"7")},
              {kCatchUpValue, Text(L"0")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              // The times are those of the row above in falling order, and that alone makes the
              // whole value count as damaged, switch and days included. The schedule has a value
              // of its own and still loads. Catching up is stored as a text instead of a number,
              // so it gets its default too.
              s.reminders[0].schedule =
                  ReminderSchedule{.always = false, .every_minutes = 30, .for_seconds = 60};
            })},
      {"a rule for the program in front",
       Values{{kProgramRuleValue, Text(L"notwhile|Teams.exe|POWERPNT.EXE")}}, false,
       With(kDefaults,
            [](Settings& s) {
              s.reminders[0].program_rule = {ProgramRuleKind::kNotWhileInFront,
                                             {u"Teams.exe", u"POWERPNT.EXE"}};
            })},
      {"a program named twice is kept once",
       Values{{kProgramRuleValue, Text(L"onlywhile|a.exe|A.EXE")}}, false,
       With(kDefaults,
            [](Settings& s) {
              // Names are compared without regard to case and the first spelling wins, so A.EXE is
              // dropped in favour of a.exe. The save that follows then writes the shorter rule.
              s.reminders[0].program_rule = {ProgramRuleKind::kOnlyWhileInFront, {u"a.exe"}};
            })},
      {"a rule naming a path is none",
       Values{{kProgramRuleValue, Text(L"notwhile|C:\\Office\\POWERPNT.EXE")}}, false, kDefaults},
      {"an opacity that is no number",
       Values{{kOpacityValue, Text(L"abc")}, {kScheduleValue, Text(L"")}}, false, kDefaults},
      {"some values missing, Run value already gone",
       Values{{kStatusValue, Text(L"1")},
              {kStartWithWindowsValue, Dword(0)},
              {L"somethingelse", Text(L"kept")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              s.status = L"1";
              // The value somethingelse has no place in the settings, so nothing here mentions it;
              // the check after the save expects it to be still in the key.
              s.start_with_windows = false;
            })},
      {"empty texts stay empty",
       Values{{kThemeIdValue, Text(L"")}, {kStatusValue, Bytes(REG_SZ, {})}}, false,
       With(kDefaults,
            [](Settings& s) {
              // The theme is stored as a lone NUL and the status as no bytes at all. Both are
              // values that are present, and both load as empty text.
              s.reminders[0].theme_id = L"";
              s.status = L"";
            })},
      {"when the reminders hold back, stored",
       Values{{kAwayValue, Dword(0)},
              {kAwayMinutesValue, Text(L"12")},
              {kAwayIsBreakValue, Dword(0)},
              {kQuietValue, Dword(0)},
              {kDoNotDisturbValue, Dword(0)},
              {kInCallValue, Dword(0)},
              {kWorkingHoursValue, Text(L"on;1111110;480;1320")},
              {kPauseValue, Text(L"until;2000000000")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              s.behaviour.away_enabled = false;
              s.behaviour.away_minutes = 12;
              s.behaviour.away_counts_as_break = false;
              s.behaviour.quiet_enabled = false;
              s.behaviour.do_not_disturb_enabled = false;
              s.behaviour.call_enabled = false;
              // The minutes count from midnight: 480 is 8:00 and 1320 is 22:00. Seven digits are
              // needed for the days; the damaged row below has five, and its working hours fall
              // back to the default as a whole.
              s.behaviour.working_hours = {.enabled = true,
                                           .days = {true, true, true, true, true, true, false},
                                           .start_minute = 480,
                                           .end_minute = 1320};
              s.pause = {.kind = PauseKind::kUntilTime, .until_utc_seconds = 2000000000};
            })},
      {"when the reminders hold back, damaged: each its default",
       Values{{kAwayMinutesValue, Text(L"0")},
              {kWorkingHoursValue, Text(L"on;11111;480;1320")},
              {kPauseValue, Text(L"until;-5")}},
       false, kDefaults},
      {"a sound and keys, stored",
       Values{{kSoundValue, Dword(1)},
              {kSoundFileValue, Text(L"C:\\Media\\Chime.wav")},
              {kHotkeyShowNowValue, Text(L"ctrl+alt+82")},
              {kHotkeyPauseValue, Text(L"shift+win+120")},
              {kHotkeyClickThroughValue, Text(L"")}},
       false,
       With(kDefaults,
            [](Settings& s) {
              s.behaviour.sound_enabled = true;
              s.behaviour.sound_file = L"C:\\Media\\Chime.wav";
              // The last part of the stored text is the virtual key code in decimal: 82 is the
              // letter R, and 120 in the next one is F9. Modifier names come before it in lower
              // case; the row of damaged keys shows that "Ctrl+Alt+R" is not accepted.
              s.hotkeys[HotkeyCommand::kShowNow] =
                  Hotkey{.key = 'R', .modifiers = kHotkeyCtrl | kHotkeyAlt};
              s.hotkeys[HotkeyCommand::kPauseOrResume] =
                  Hotkey{.key = VK_F9, .modifiers = kHotkeyShift | kHotkeyWin};
            })},
      {"screen readers read the reminders", Values{{kScreenReaderValue, Dword(1)}}, false,
       With(kDefaults, [](Settings& s) { s.behaviour.read_by_screen_readers = true; })},
      {"a language chosen", Values{{kLanguageValue, Text(L"fr")}}, false,
       With(kDefaults, [](Settings& s) { s.language = LanguageChoice::kFrench; })},
      {"a language damaged: Windows' own", Values{{kLanguageValue, Text(L"French")}}, false,
       kDefaults},
      {"keys damaged: each none",
       Values{{kHotkeyShowNowValue, Text(L"Ctrl+Alt+R")},
              {kHotkeyPauseValue, Text(L"ctrl+alt+17")},
              {kHotkeyClickThroughValue, Dword(82)},
              {kSoundValue, Text(L"1")}},
       false, kDefaults},
      {"a pause until resumed", Values{{kPauseValue, Text(L"resume")}}, false,
       With(kDefaults,
            [](Settings& s) {
              s.pause = {.kind = PauseKind::kUntilResumed, .until_utc_seconds = 0};
            })},
      {"any non-zero number is a set flag",
       Values{{kClickThroughValue, Dword(2)},
              {kStartWithWindowsValue, Dword(0)},
              {kShowSplashValue, Dword(0xFFFFFFFF)}},
       true, With(kDefaults, [](Settings& s) { s.start_with_windows = false; })},
      {"flags that are not a four-byte number count as unset",
       Values{{kClickThroughValue, Text(L"0")},
              {kStartWithWindowsValue, Bytes(REG_DWORD, {0, 0, 0, 0, 0, 0, 0, 0})},
              {kShowSplashValue, Bytes(REG_DWORD, {0, 0})}},
       false, kDefaults},
      {"texts that are not text count as unset",
       Values{{kOpacityValue, Dword(255)},
              {kAlignmentValue, Dword(1)},
              {kThemeIdValue, Bytes(REG_BINARY, {'I', 0, 'n', 0, 'k', 0, 0, 0})},
              {kStatusValue, Bytes(REG_MULTI_SZ, {'1', 0, 0, 0, 0, 0})}},
       false, kDefaults},
      {"expandable text is read as stored",
       Values{{kThemeIdValue, Text(L"%USERPROFILE%\\Ink", REG_EXPAND_SZ)}}, false,
       With(kDefaults, [](Settings& s) { s.reminders[0].theme_id = L"%USERPROFILE%\\Ink"; })},
      {"text without its NUL, cut mid-unit, or with a NUL inside",
       Values{{kStatusValue, Bytes(REG_SZ, {'a', 0, 'b', 0, 'c'})},
              {kOpacityValue, Bytes(REG_SZ, {'1', 0, '2', 0, '0', 0})},
              {kAlignmentValue, Bytes(REG_EXPAND_SZ, {'c', 0, 'r', 0, 0, 0, 'x', 0, 0, 0})}},
       false,
       With(kDefaults,
            [](Settings& s) {
              // Five bytes hold two whole units and half of a third; the half is dropped and "ab"
              // remains. The opacity below has no NUL and still reads as 120, and the alignment
              // ends at its first NUL, so "cr", NUL, "x" reads as "cr".
              s.status = L"ab";
              s.reminders[0].opacity = 120;
              s.reminders[0].alignment = Alignment::kCentreRight;
            })},
      {"a megabyte of text", Values{{kStatusValue, Text(megabyte_text)}}, false,
       With(kDefaults, [&](Settings& s) { s.status = megabyte_text; })},
      {"every value mistyped at once",
       Values{{kStatusValue, Dword(1)},
              {kOpacityValue, Bytes(REG_BINARY, {0xFF})},
              {kClickThroughValue, Text(L"1")},
              {kStartWithWindowsValue, Bytes(REG_BINARY, {0, 0, 0, 0})},
              {kThemeIdValue, Bytes(REG_MULTI_SZ, {'I', 0, 0, 0, 0, 0})},
              {kAlignmentValue, Bytes(REG_NONE, {})},
              {kShowSplashValue, Bytes(REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0})},
              {kFadeUnderCursorValue, Text(L"0")},
              {kPrivateValue, Bytes(REG_BINARY, {1, 0, 0, 0})},
              {kScheduleValue, Dword(1)},
              {kPositionValue, Dword(1)}},
       false, kDefaults},
  };
  // The expected entry is the path of this test program in quotes, as the save registers whichever
  // program is running.
  const Raw run_entry = Text(L"\"" + ModulePath() + L"\"");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartFromScratch();  // the row before left its save behind
    if (c.stored) PutValues(kSettingsKey, *c.stored);
    // The old entry names another path on purpose. A save that just saw an entry and left it would
    // fail the check for this program's path below.
    if (c.run_value_before) PutValues(kRunKey, {{kRunValueName, Text(L"\"C:\\old\\luvek.exe\"")}});

    // Starts from settings unlike the defaults, so a field that the load forgets to set shows up
    // as a difference.
    Settings settings = kUntouched;
    LoadSettings(settings);
    ExpectSettings(settings, c.loaded);
    // In the row without a key, an empty map stands for a key that exists and has no values; an
    // absent key would read as nullopt and compare unequal. So the load may leave an empty key
    // behind, but no values in it.
    EXPECT_EQ(ReadKey(kSettingsKey), c.stored.value_or(Values{})) << "the load writes nothing";
    EXPECT_EQ(RunValue().has_value(), c.run_value_before);

    ASSERT_NO_THROW(SaveSettings(settings));
    // Values the save does not write (a foreign one) keep what was stored; a place that
    // could not be read goes, as a reminder without a place leaves none stored.
    Values expected = SavedForm(c.loaded);
    // try_emplace adds a name just when the save's own form lacks it, so a damaged value that the
    // save rewrites is expected in its new form and not in the stored one.
    for (const auto& [name, raw] : c.stored.value_or(Values{})) {
      if (name != kPositionValue) expected.try_emplace(name, raw);
    }
    EXPECT_EQ(ReadKey(kSettingsKey), expected);
    // The entry follows the setting in both directions: it is written or replaced when starting
    // with Windows is on, and gone when it is off, even if one was there before.
    EXPECT_EQ(RunValue(), c.loaded.start_with_windows ? std::optional(run_entry) : std::nullopt);
    // A second load from what the save wrote must give the same settings, so values once held to
    // their limits or defaults do not change any further.
    Settings reloaded = kUntouched;
    LoadSettings(reloaded);
    ExpectSettings(reloaded, c.loaded);
  }
}

// Three reminders go to the settings key and two subkeys of "reminders" and come back
// equal; then damage in one reminder's subkey gives that value's default there alone,
// subkeys that are no reminder's are left out, and removing one touches no other.
TEST_F(SettingsStoreTest, SeveralRemindersRoundTripAndDamageStaysInItsReminder) {
  // The first reminder's values lie in the settings key itself, the others' in subkeys named by
  // their numbers. That is why its texts are looked for under kSettingsKey further down.
  Settings saved = kDefaults;
  saved.reminders[0].texts = {L"Default", L"Ink"};
  Reminder water;
  water.number = 2;
  water.name = L"Water";
  water.texts = {L"Ink", L"Calm"};
  water.order = TextOrder::kShuffled;
  water.theme_id = L"Calm";
  water.opacity = 120;
  water.click_through = false;
  water.alignment = Alignment::kCentreRight;
  water.monitor =
      MonitorChoice{.kind = MonitorKind::kNamed, .monitor = {.device = u"\\\\.\\DISPLAY2"}};
  water.schedule = ReminderSchedule{.always = false, .every_minutes = 5, .for_seconds = 10};
  water.schedule.at_times_of_day = true;
  water.schedule.times_of_day = {600, 900};
  water.snooze_minutes = 5;
  water.program_rule = {ProgramRuleKind::kOnlyWhileInFront, {u"Code.exe"}};
  Reminder stretch;
  // Leaves a gap after 2, as the number names the subkey and is not the position in the list. It
  // has to come back as 7.
  stretch.number = 7;
  stretch.name = L"Stretch";
  stretch.enabled = false;
  stretch.alignment = Alignment::kWhereIPutIt;
  stretch.place = RememberedPlace{.corner = Corner::kTopLeft, .dx = 30, .dy = 40};
  stretch.monitor = MonitorChoice{.kind = MonitorKind::kUnderCursor};
  saved.reminders.push_back(water);
  saved.reminders.push_back(stretch);
  ASSERT_NO_THROW(SaveSettings(saved));
  // The path is a temporary string; it lives until the end of the whole expression, so its pointer
  // is valid for the call.
  const std::optional<Values> water_key = ReadKey(ReminderKeyPath(2).c_str());
  ASSERT_TRUE(water_key);
  // These checks compare with literal stored forms. A round trip alone would still pass if save
  // and load changed their format together, and settings stored earlier would then no longer load.
  EXPECT_EQ(water_key->at(kTextsValue), MultiText({L"Ink", L"Calm"}));
  EXPECT_EQ(water_key->at(kOpacityValue), Text(L"120"));
  EXPECT_EQ(water_key->at(kOrderValue), Text(L"shuffled"));
  // A monitor known by its device alone is stored without trailing semicolons for the path and
  // name it lacks.
  EXPECT_EQ(water_key->at(kMonitorValue), Text(L"device;\\\\.\\DISPLAY2"));
  EXPECT_EQ(water_key->at(kScheduleValue), Text(L"every;5;10")) << "an older Luvek reads it";
  EXPECT_EQ(water_key->at(kTimesOfDayValue), Text(L"on;1111111;600,900"));
  EXPECT_EQ(water_key->at(kSnoozeMinutesValue), Text(L"5"));
  EXPECT_EQ(water_key->at(kProgramRuleValue), Text(L"onlywhile|Code.exe"));
  EXPECT_EQ(ReadKey(kSettingsKey)->at(kTextsValue), MultiText({L"Default", L"Ink"}));
  Settings loaded;
  LoadSettings(loaded);
  ExpectSettings(loaded, saved);

  const std::wstring reminders = std::wstring(kSettingsKey) + L"\\" + kRemindersKey;
  // Sets just these five values over the saved ones, so the rest of the reminder, such as its
  // times of day and alignment, must still load. The opacity is a number instead of a text, the
  // texts are one plain string, the schedule is all zeros, the name is a lone tab and the rule
  // names no program.
  PutValues(ReminderKeyPath(2).c_str(), {{kOpacityValue, Dword(120)},
                                         {kTextsValue, Text(L"Ink")},
                                         {kScheduleValue, Text(L"every;0;0")},
                                         {kNameValue, Text(L"\t")},
                                         {kProgramRuleValue, Text(L"onlywhile|")}});
  // None of these may turn up as a reminder: x is no number, 05 has a leading zero, 1 is the
  // reminder kept in the settings key itself, and 0 lies below it.
  for (const wchar_t* foreign : {L"x", L"05", L"1", L"0"})
    PutValues((reminders + L"\\" + foreign).c_str(), {});
  // Unlike those, 9 is a proper number. Its key holds no values, so it loads as a reminder with
  // defaults and a name made from the number.
  PutValues((reminders + L"\\9").c_str(), {});
  // Loads into settings that already hold three reminders, so the list has to be replaced and not
  // added to.
  LoadSettings(loaded);
  Reminder damaged = water;
  damaged.opacity = kDefaultOpacity;
  damaged.texts.clear();
  damaged.schedule = ReminderSchedule{};
  damaged.schedule.at_times_of_day = true;  // its own value, not damaged
  damaged.schedule.times_of_day = water.schedule.times_of_day;
  damaged.name = L"Reminder 2";
  damaged.program_rule = ProgramRule{};
  Reminder empty;
  empty.number = 9;
  empty.name = L"Reminder 9";
  Settings expected = saved;
  // The order is by number: 1, 2, 7, 9.
  expected.reminders = {saved.reminders[0], damaged, stretch, empty};
  ExpectSettings(loaded, expected);

  RemoveStoredReminder(2);
  EXPECT_FALSE(ReadKey(ReminderKeyPath(2).c_str()));
  LoadSettings(loaded);
  // The others keep their numbers 7 and 9 after the removal; nothing moves up into the free 2.
  expected.reminders = {saved.reminders[0], stretch, empty};
  ExpectSettings(loaded, expected);
  EXPECT_TRUE(ReadKey((reminders + L"\\x").c_str())) << "only the reminder's own subkey goes";
}

// A reminder without a place leaves none stored, at the top of the key and in a
// reminder's subkey alike: a place left there by the reminder whose values the key held
// before (the first one removed, the next saved in its stead) would be read as its own.
TEST_F(SettingsStoreTest, AReminderWithoutAPlaceLeavesNoStoredPlaceBehind) {
  // Written by PlaceToText, so it is a valid place that a load would accept. A damaged text would
  // be ignored anyway and prove nothing.
  const std::wstring stale =
      Wide(PlaceToText(RememberedPlace{.corner = Corner::kTopLeft, .dx = 10, .dy = 20}));
  Reminder further;
  further.number = 2;
  further.name = L"Reminder 2";
  const Settings saved =
      With(kDefaults, [&further](Settings& s) { s.reminders.push_back(further); });
  const struct {
    const char* what;
    std::wstring key;
  } keys[] = {{"the settings key", kSettingsKey},
              {"the second reminder's subkey", ReminderKeyPath(2)}};
  for (const auto& [what, key] : keys) {
    SCOPED_TRACE(what);
    StartFromScratch();
    PutValues(key.c_str(), {{kPositionValue, Text(stale)}});
    ASSERT_NO_THROW(SaveSettings(saved));
    // The key must exist after the save, as the result is used without a check; SaveSettings
    // writes other values to both keys.
    EXPECT_FALSE(ReadKey(key.c_str())->contains(kPositionValue));
    Settings loaded;
    LoadSettings(loaded);
    ExpectSettings(loaded, saved);
  }
}

// More reminders stored than a user may keep: the first twenty are read.
TEST_F(SettingsStoreTest, AtMostTwentyRemindersAreRead) {
  // Makes 24 subkeys, 25 reminders with the first one. The last one read must be number 20, so the
  // lowest numbers are kept in numeric order: sorted as text, 10 to 19 would come before 3, and 5
  // to 9 would be dropped while 25 stayed.
  for (int number = 2; number <= 25; ++number) PutValues(ReminderKeyPath(number).c_str(), {});
  Settings loaded;
  LoadSettings(loaded);
  ASSERT_EQ(loaded.reminders.size(), static_cast<std::size_t>(kMaxReminders));
  EXPECT_EQ(loaded.reminders.back().number, kMaxReminders);
}

// The registry refuses one further reminder's key (another program holding it with a
// narrower access, a policy): that reminder is named, the first reminder and every other
// further one are saved all the same.
TEST_F(SettingsStoreTest, ARefusedReminderKeyIsNamedAndTheOthersAreSaved) {
  // The replacement must convert to a plain function pointer, so its lambda cannot capture
  // anything. Static variables can be used without a capture, which is why the path and the real
  // function are held in them.
  static const std::wstring refused_path = ReminderKeyPath(3);
  static decltype(&RegCreateKeyExW) real_create = nullptr;
  const auto refuse = [](HKEY root, const wchar_t* path, DWORD reserved, wchar_t* cls,
                         DWORD options, REGSAM access, SECURITY_ATTRIBUTES* security, HKEY* key,
                         DWORD* disposition) -> LSTATUS {
    // Registry paths ignore case, so the comparison does too. The path can be null in this call
    // and is checked first. Creating any other key goes on to the real function.
    if (path && _wcsicmp(path, refused_path.c_str()) == 0) return ERROR_ACCESS_DENIED;
    return real_create(root, path, reserved, cls, options, access, security, key, disposition);
  };
  Settings saved = kDefaults;
  saved.reminders[0].opacity = 99;
  for (int number : {2, 3, 4}) {
    Reminder further;
    further.number = number;
    further.name = L"Reminder " + std::to_wstring(number);
    // Gives 102, 103 and 104, so the checks below can tell whose values ended up in which subkey.
    further.opacity = 100 + number;
    saved.reminders.push_back(further);
  }
  std::wstring message;
  {
    // The block limits the refusal to the save. The real function has to be stored before
    // SaveSettings runs, since the replacement calls it for all keys but the refused one.
    test::ImportOverride<decltype(&RegCreateKeyExW)> refusing(__imp_RegCreateKeyExW, refuse);
    real_create = refusing.Real();
    try {
      SaveSettings(saved);
    } catch (const win::Error& e) {
      // If nothing is thrown the message stays empty, and the comparison below fails; an exception
      // of another type fails the test by itself.
      message = e.Message();
    }
  }
  EXPECT_EQ(message, L"These reminders could not be saved: \"Reminder 3\"");
  EXPECT_EQ(ReadKey(kSettingsKey)->at(kOpacityValue), Text(L"99"));
  EXPECT_FALSE(ReadKey(refused_path.c_str()));
  // Number 4 comes after the refused 3, so finding it shows that the save goes on past a refusal
  // and reports it at the end.
  for (int number : {2, 4}) {
    const std::optional<Values> key = ReadKey(ReminderKeyPath(number).c_str());
    ASSERT_TRUE(key) << number;
    EXPECT_EQ(key->at(kOpacityValue), Text(std::to_wstring(100 + number)));
  }
}

TEST_F(SettingsStoreTest, LockedSettingsKeyLeavesSettingsAloneButTheRunEntryFollows) {
  // Both values differ from those in kUntouched, so a load that read the locked key after all
  // would show.
  const Values stored{{kStatusValue, Text(L"1")}, {kClickThroughValue, Dword(0)}};
  PutValues(kSettingsKey, stored);
  // Wine checks this at open time: the key then cannot be opened for all access.
  ASSERT_TRUE(SetKeySecurity(kSettingsKey, kDenyWrites));

  Settings settings = kUntouched;
  LoadSettings(settings);
  ExpectSettings(settings, kUntouched);

  // The order matters: the first round has to create the Run entry, and the second has to remove
  // the one just made. The save throws in neither, although the settings key takes no values.
  for (bool start_with_windows : {true, false}) {
    settings.start_with_windows = start_with_windows;
    ASSERT_NO_THROW(SaveSettings(settings));
    EXPECT_EQ(ReadKey(kSettingsKey), stored);
    EXPECT_EQ(RunValue().has_value(), start_with_windows);
  }
}

TEST_F(SettingsStoreTest, FailedWriteNamesTheValueAndEndsTheSaveThere) {
  // A key opened for all access takes every write, and a key that refuses writes
  // cannot be opened that way, so a write can only fail when the key changes under
  // us; RefusedWrite stands in for that.
  // The order of the writes: the settings key's values in the order of its table, then
  // the Run entry.
  std::vector<std::wstring> order;
  // Gives several settings values of their own, so the expected contents of the key are not merely
  // those of a default save.
  const Settings saved = With(kDefaults, [](Settings& s) {
    s.status = L"1";
    s.reminders[0].opacity = 90;
    s.reminders[0].click_through = false;
    s.show_splash = false;
    s.reminders[0].theme_id = L"Ink";
    s.reminders[0].alignment = Alignment::kCentreRight;
  });
  for (const StoredSetting& value : SettingsKeyValues(saved)) {
    // Values without a stored form are removed, not written, so there is no write of theirs to
    // refuse.
    if (value.form != StoredForm::kNone) order.push_back(value.name);
  }
  order.push_back(kRunValueName);
  const Values all = SavedForm(saved);
  // One round for each write, from the first value of the table to the Run entry, each on a fresh
  // registry so that nothing from the last round counts as saved.
  for (std::size_t failing = 0; failing < order.size(); ++failing) {
    SCOPED_TRACE(testing::Message() << "refused: " << failing);
    StartFromScratch();
    std::wstring message;
    {
      // The refusal ends with this block, before the registry is read back and before the next
      // round refuses another name.
      test::RefusedWrite refuse(order[failing].c_str());
      try {
        SaveSettings(saved);
      } catch (const win::Error& e) {
        message = e.Message();
      }
    }
    EXPECT_EQ(message, L"Failed to set data for '" + order[failing] + L"'");
    Values expected;
    // Values before the refused one must be there and none after it. In the last round the Run
    // entry itself is refused, and the settings key is then complete.
    for (std::size_t i = 0; i < failing; ++i) {
      if (all.contains(order[i])) expected[order[i]] = all.at(order[i]);
    }
    EXPECT_EQ(ReadKey(kSettingsKey), expected);
    // Holds in all rounds: the Run entry is written last, so an earlier failure keeps the save
    // from reaching it.
    EXPECT_FALSE(RunValue());
  }
}

TEST_F(SettingsStoreTest, RunEntryIsTheWholeQuotedProgramPath) {
  // Lengths around the first buffer (MAX_PATH) and the doubled one, and far beyond;
  // 0 keeps the path this program really has.
  for (std::size_t length : {0u, 259u, 260u, 261u, 520u, 521u, 1500u}) {
    SCOPED_TRACE(testing::Message() << "path length " << length);
    std::wstring path = ModulePath();
    if (length) {
      const std::wstring folder = L"C:\\Programs\\";
      // The folder has 12 units and the ending 4, so for 259 the name gets 243 and the sum is
      // right again. MAX_PATH is 260 with the NUL: 259 is the longest path that fits the first
      // buffer, 260 the first that does not.
      path = folder + std::wstring(length - folder.size() - 4, L'p') + L".exe";
    }
    test::ProgramPathOverride program(path);
    // Checks the override before the code under test. If it had no effect, the lengths would not
    // be tried at all.
    ASSERT_EQ(ModulePath(), path) << "the loader does not report the path given";
    EXPECT_EQ(RunEntryForProgram(), L"\"" + path + L"\"");
    StartFromScratch();
    ASSERT_NO_THROW(SaveSettings(kDefaults));
    // The save of the defaults registers the program, so starting with Windows has to be on by
    // default for this check to hold.
    EXPECT_EQ(RunValue(), Text(L"\"" + path + L"\""));
  }
}

}  // namespace
// A Run entry that starts a program no longer there (a removed copy's) is mended to start
// this one while "start with Windows" is on and removed otherwise; one that starts a
// program still there, this one or another, is left alone.
TEST_F(SettingsStoreTest, RunEntryOfAProgramNoLongerThereIsMendedOrRemoved) {
  // A program outside this project that has to exist, which the assertion before the loop checks.
  // Otherwise the rows about another copy still there would really test a missing one.
  const std::wstring system_program = L"C:\\windows\\system32\\notepad.exe";
  const struct {
    const char* what;
    std::optional<std::wstring> before;
    bool start_with_windows;
    std::optional<std::wstring> after;  // nullopt: no entry
  } cases[] = {
      {"a removed copy", L"\"C:\\Program Files\\Luvek\\luvek.exe\"", true, RunEntryForProgram()},
      {"a removed copy, not starting with Windows", L"\"C:\\Program Files\\Luvek\\luvek.exe\"",
       false, std::nullopt},
      {"a removed copy, unquoted with an argument", L"C:\\Gone\\luvek.exe -x", true,
       RunEntryForProgram()},
      {"a removed copy named through the environment", L"\"%ProgramFiles%\\Gone\\luvek.exe\"", true,
       RunEntryForProgram()},
      {"another copy that is there", L"\"" + system_program + L"\"", true,
       L"\"" + system_program + L"\""},
      {"another copy that is there, not starting with Windows", L"\"" + system_program + L"\"",
       false, L"\"" + system_program + L"\""},
      {"this program", RunEntryForProgram(), true, RunEntryForProgram()},
      {"no entry", std::nullopt, true, std::nullopt},
  };
  ASSERT_TRUE(win::FileExists(system_program));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartFromScratch();
    if (c.before) PutValues(kRunKey, {{kRunValueName, Text(*c.before)}});
    // Called directly, without a load or a save around it, so the rows show its own effect. The
    // row without an entry asks for starting with Windows and still expects none: mending repairs
    // an entry but does not create one.
    MendRunEntry(c.start_with_windows);
    // Compares type and bytes, so a mended entry must be plain REG_SZ text with its NUL, the same
    // form that a save writes.
    EXPECT_EQ(RunValue(), c.after ? std::optional(Text(*c.after)) : std::nullopt);
  }
}

}  // namespace luvek
