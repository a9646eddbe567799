#include "settings/settings_store_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/plain_decimal.h"
#include "reminding/pause.h"
#include "reminding/program_rule.h"
#include "reminding/working_hours.h"
#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"
#include "win/error.h"
#include "win/files.h"
#include "win/registry_key.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {

std::wstring RunEntryForProgram() { return L"\"" + win::ProgramPath() + L"\""; }

std::wstring ReminderKeyPath(int number) {
  return std::wstring(kSettingsKey) + L"\\" + kRemindersKey + L"\\" + std::to_wstring(number);
}

namespace {

// The longest path Windows' file functions take; a longer stored one is damaged.
constexpr std::size_t kMaxSoundPathLength = 32767;

// One value of a stored record (the settings, a reminder): its name, what a save writes
// for it, and how a load reads it back.
template <typename Record>
struct StoredValue {
  const wchar_t* name;
  StoredSetting (*stored)(const wchar_t* name, const Record& record);
  // Sets the value from what is stored, or to its value in `defaults` where nothing
  // readable is.
  void (*read)(const win::RegistryKey& registry, const wchar_t* name, Record& record,
               const Record& defaults);
  // In the settings' table: here come the next this many values of the first reminder,
  // in the order of the reminders' table (name, stored and read are then unused).
  int first_reminder_values = 0;
};

template <typename Member>
struct MemberOf;
template <typename Class, typename Type>
struct MemberOf<Type Class::*> {
  using Record = Class;
};
template <auto First, auto... Rest>
struct FirstMemberOf : MemberOf<decltype(First)> {};
// The record a chain of member pointers starts from.
template <auto... Members>
using RecordOf = typename FirstMemberOf<Members...>::Record;

// The member a chain of member pointers reaches, as in
// Reach<&Settings::behaviour, &BehaviourChoices::quiet_enabled>(settings).
template <auto Member, auto... Further>
auto& Reach(auto& record) {
  if constexpr (sizeof...(Further) == 0) {
    return record.*Member;
  } else {
    return Reach<Further...>(record.*Member);
  }
}

template <auto... Members>
constexpr StoredValue<RecordOf<Members...>> Flag(const wchar_t* name) {
  using Record = RecordOf<Members...>;
  return {name,
          [](const wchar_t* value_name, const Record& record) {
            return StoredSetting{
                .name = value_name, .form = StoredForm::kFlag, .flag = Reach<Members...>(record)};
          },
          [](const win::RegistryKey& registry, const wchar_t* value_name, Record& record,
             const Record& defaults) {
            Reach<Members...>(record) = registry.ReadBool(value_name, Reach<Members...>(defaults));
          }};
}

bool AnyText(const std::wstring&) { return true; }

// Text kept as it is, where `Readable` takes it.
template <auto Readable, auto... Members>
constexpr StoredValue<RecordOf<Members...>> Text(const wchar_t* name) {
  using Record = RecordOf<Members...>;
  return {name,
          [](const wchar_t* value_name, const Record& record) {
            return StoredSetting{
                .name = value_name, .form = StoredForm::kText, .text = Reach<Members...>(record)};
          },
          [](const win::RegistryKey& registry, const wchar_t* value_name, Record& record,
             const Record& defaults) {
            const std::optional<std::wstring> text = registry.ReadText(value_name);
            Reach<Members...>(record) =
                text && Readable(*text) ? *text : Reach<Members...>(defaults);
          }};
}

// A value kept as the text `Write` gives it, read by `Read` (a value, or none where the
// text is damaged).
template <auto Write, auto Read, auto... Members>
constexpr StoredValue<RecordOf<Members...>> Converted(const wchar_t* name) {
  using Record = RecordOf<Members...>;
  return {name,
          [](const wchar_t* value_name, const Record& record) {
            return StoredSetting{.name = value_name,
                                 .form = StoredForm::kText,
                                 .text = win::ToWide(Write(Reach<Members...>(record)))};
          },
          [](const win::RegistryKey& registry, const wchar_t* value_name, Record& record,
             const Record& defaults) {
            auto& member = Reach<Members...>(record);
            member = Reach<Members...>(defaults);
            if (const std::optional<std::wstring> text = registry.ReadText(value_name)) {
              if (const auto value = std::optional(Read(win::ToU16(*text)))) member = *value;
            }
          }};
}

template <HotkeyCommand Command>
constexpr StoredValue<Settings> HotkeyValue(const wchar_t* name) {
  return {name,
          [](const wchar_t* value_name, const Settings& settings) {
            return StoredSetting{.name = value_name,
                                 .form = StoredForm::kText,
                                 .text = win::ToWide(HotkeyToText(settings.hotkeys[Command]))};
          },
          [](const win::RegistryKey& registry, const wchar_t* value_name, Settings& settings,
             const Settings&) {
            settings.hotkeys[Command] =
                HotkeyFromText(win::ToU16(registry.ReadString(value_name, L""))).value_or(Hotkey{});
          }};
}

constexpr StoredValue<Settings> FirstReminderValues(int count) {
  return {nullptr, nullptr, nullptr, count};
}

std::optional<int> AwayMinutesFromText(const std::u16string& text) {
  const std::optional<std::int64_t> minutes =
      PlainDecimalWithin(text, kMinAwayMinutes, kMaxAwayMinutes);
  if (!minutes) return std::nullopt;
  return static_cast<int>(*minutes);
}
std::u16string AwayMinutesToText(int minutes) { return PlainDecimalText(minutes); }
bool IsSoundPath(const std::wstring& path) { return path.size() <= kMaxSoundPathLength; }
bool IsReminderName(const std::wstring& name) { return IsValidReminderName(win::ToU16(name)); }

// A reminder without a place deletes the one stored before: the place of another
// reminder that held the key (the first one removed, the next taking its values) would
// otherwise be read as its own.
constexpr StoredValue<Reminder> kPlaceValue = {
    kPositionValue,
    [](const wchar_t* name, const Reminder& reminder) {
      if (!reminder.place) return StoredSetting{.name = name, .form = StoredForm::kNone};
      return StoredSetting{.name = name,
                           .form = StoredForm::kText,
                           .text = win::ToWide(PlaceToText(*reminder.place))};
    },
    [](const win::RegistryKey& registry, const wchar_t* name, Reminder& reminder, const Reminder&) {
      reminder.place = PlaceFromText(win::ToU16(registry.ReadString(name, L"")));
    }};

constexpr StoredValue<Reminder> kTextsList = {
    kTextsValue,
    [](const wchar_t* name, const Reminder& reminder) {
      std::vector<std::u16string> texts;
      for (const std::wstring& text : reminder.texts) texts.push_back(win::ToU16(text));
      return StoredSetting{.name = name,
                           .form = StoredForm::kTextList,
                           .text = win::ToWide(TextListToMultiString(texts))};
    },
    [](const win::RegistryKey& registry, const wchar_t* name, Reminder& reminder, const Reminder&) {
      reminder.texts.clear();
      if (const std::optional<std::wstring> list = registry.ReadMultiString(name)) {
        for (const std::u16string& text : TextListFromMultiString(win::ToU16(*list))) {
          reminder.texts.push_back(win::ToWide(text));
        }
      }
    }};

// The times of day set three fields of the schedule read before them.
constexpr StoredValue<Reminder> kTimesOfDayText = {
    kTimesOfDayValue,
    [](const wchar_t* name, const Reminder& reminder) {
      return StoredSetting{.name = name,
                           .form = StoredForm::kText,
                           .text = win::ToWide(TimesOfDayToText(reminder.schedule))};
    },
    [](const win::RegistryKey& registry, const wchar_t* name, Reminder& reminder,
       const Reminder& defaults) {
      if (const std::optional<std::wstring> text = registry.ReadText(name)) {
        if (TimesOfDayFromText(win::ToU16(*text), reminder.schedule)) return;
      }
      reminder.schedule.at_times_of_day = defaults.schedule.at_times_of_day;
      reminder.schedule.times_of_day = defaults.schedule.times_of_day;
      reminder.schedule.days = defaults.schedule.days;
    }};

// The values one reminder keeps, wherever it is stored, in the order a save writes them:
// first those every Luvek wrote for its one reminder, in the order it wrote them.
constexpr StoredValue<Reminder> kReminderValues[] = {
    Text<AnyText, &Reminder::theme_id>(kThemeIdValue),
    Converted<AlignmentToText, AlignmentFromText, &Reminder::alignment>(kAlignmentValue),
    Converted<OpacityToText, OpacityFromText, &Reminder::opacity>(kOpacityValue),
    Flag<&Reminder::click_through>(kClickThroughValue),
    kPlaceValue,
    // A stored schedule that cannot be read is "always", until the user sets another.
    Converted<ScheduleToText, ScheduleFromText, &Reminder::schedule>(kScheduleValue),
    Text<IsReminderName, &Reminder::name>(kNameValue),
    Flag<&Reminder::enabled>(kEnabledValue),
    kTextsList,
    Converted<TextOrderToText, TextOrderFromText, &Reminder::order>(kOrderValue),
    Converted<MonitorChoiceToText, MonitorChoiceFromText, &Reminder::monitor>(kMonitorValue),
    // When it shows beyond "schedule", how it is answered and caught up.
    kTimesOfDayText,
    Flag<&Reminder::schedule, &ReminderSchedule::keep_to_clock>(kKeepToClockValue),
    Flag<&Reminder::schedule, &ReminderSchedule::until_answered>(kUntilAnsweredValue),
    Converted<SnoozeMinutesToText, SnoozeMinutesFromText, &Reminder::snooze_minutes>(
        kSnoozeMinutesValue),
    Flag<&Reminder::catch_up>(kCatchUpValue),
    // A damaged rule is none: the reminder shows whatever program is in front.
    Converted<ProgramRuleToText, ProgramRuleFromText, &Reminder::program_rule>(kProgramRuleValue),
};

// The program's own values in the order a save writes them to the settings key, with
// the first reminder's among them where every earlier Luvek wrote its one reminder's.
constexpr StoredValue<Settings> kSettingsValues[] = {
    Text<AnyText, &Settings::status>(kStatusValue),
    FirstReminderValues(4),  // its look
    Flag<&Settings::start_with_windows>(kStartWithWindowsValue),
    Flag<&Settings::show_splash>(kShowSplashValue),
    FirstReminderValues(1),  // its place
    Flag<&Settings::behaviour, &BehaviourChoices::fade_under_cursor>(kFadeUnderCursorValue),
    Flag<&Settings::behaviour, &BehaviourChoices::out_of_the_way>(kOutOfTheWayValue),
    Flag<&Settings::behaviour, &BehaviourChoices::hidden_from_capture>(kPrivateValue),
    FirstReminderValues(6),  // its schedule, then the values later versions added
    Flag<&Settings::behaviour, &BehaviourChoices::away_enabled>(kAwayValue),
    Converted<AwayMinutesToText, AwayMinutesFromText, &Settings::behaviour,
              &BehaviourChoices::away_minutes>(kAwayMinutesValue),
    Flag<&Settings::behaviour, &BehaviourChoices::away_counts_as_break>(kAwayIsBreakValue),
    Flag<&Settings::behaviour, &BehaviourChoices::quiet_enabled>(kQuietValue),
    Flag<&Settings::behaviour, &BehaviourChoices::do_not_disturb_enabled>(kDoNotDisturbValue),
    Flag<&Settings::behaviour, &BehaviourChoices::call_enabled>(kInCallValue),
    Converted<WorkingHoursToText, WorkingHoursFromText, &Settings::behaviour,
              &BehaviourChoices::working_hours>(kWorkingHoursValue),
    Converted<PauseToText, PauseFromText, &Settings::pause>(kPauseValue),
    Flag<&Settings::behaviour, &BehaviourChoices::sound_enabled>(kSoundValue),
    Text<IsSoundPath, &Settings::behaviour, &BehaviourChoices::sound_file>(kSoundFileValue),
    // Its default is whether a screen reader runs (see SettingsDefaults).
    Flag<&Settings::behaviour, &BehaviourChoices::read_by_screen_readers>(kScreenReaderValue),
    HotkeyValue<HotkeyCommand::kShowNow>(kHotkeyShowNowValue),
    HotkeyValue<HotkeyCommand::kPauseOrResume>(kHotkeyPauseValue),
    HotkeyValue<HotkeyCommand::kClickThrough>(kHotkeyClickThroughValue),
    HotkeyValue<HotkeyCommand::kDone>(kHotkeyDoneValue),
    HotkeyValue<HotkeyCommand::kSnooze>(kHotkeySnoozeValue),
    Converted<LanguageChoiceToText, LanguageChoiceFromText, &Settings::language>(kLanguageValue),
    FirstReminderValues(5),  // its times of day, answers and catching up
    FirstReminderValues(1),  // its rule for the program in front
};

constexpr int FirstReminderValuesInSettingsKey() {
  int count = 0;
  for (const StoredValue<Settings>& value : kSettingsValues) count += value.first_reminder_values;
  return count;
}
static_assert(FirstReminderValuesInSettingsKey() == static_cast<int>(std::size(kReminderValues)),
              "the settings key holds every value of the first reminder");

template <typename Record, std::size_t N>
void ReadValues(const win::RegistryKey& registry, const StoredValue<Record> (&values)[N],
                Record& record, const Record& defaults) {
  for (const StoredValue<Record>& value : values) {
    if (value.read) value.read(registry, value.name, record, defaults);
  }
}

// A reminder's defaults: those of every earlier Luvek, and a name with its number.
Reminder ReminderDefaults(int number) {
  Reminder defaults;
  defaults.number = number;
  defaults.name =
      win::ToWide(DefaultReminderName(number, win::ToU16(win::Text(IDS_DEFAULT_REMINDER_NAME))));
  return defaults;
}

Settings SettingsDefaults() {
  Settings defaults;
  BOOL reader = FALSE;
  SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0);
  defaults.behaviour.read_by_screen_readers = reader != FALSE;
  return defaults;
}

void LoadReminder(const win::RegistryKey& registry, Reminder& reminder) {
  ReadValues(registry, kReminderValues, reminder, ReminderDefaults(reminder.number));
}

void Write(win::RegistryKey& registry, const StoredSetting& value) {
  switch (value.form) {
    case StoredForm::kFlag:
      registry.WriteBool(value.name, value.flag);
      break;
    case StoredForm::kText:
      registry.WriteString(value.name, value.text);
      break;
    case StoredForm::kTextList:
      registry.WriteMultiString(value.name, value.text);
      break;
    case StoredForm::kNone:
      registry.DeleteValue(value.name);
      break;
  }
}

void SaveFurtherReminder(const Reminder& reminder) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(ReminderKeyPath(reminder.number), true)) {
    throw win::Error(L"Failed to open the key of the reminder");
  }
  for (const StoredSetting& value : ReminderKeyValues(reminder)) Write(registry, value);
}

// The numbers of the stored further reminders, in order; names that are not a plain
// number from 2 up are someone else's.
std::vector<int> StoredReminderNumbers() {
  std::vector<int> numbers;
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(std::wstring(kSettingsKey) + L"\\" + kRemindersKey, false)) return numbers;
  for (const std::wstring& name : registry.SubkeyNames()) {
    if (name.empty() || name.size() > 4 || name[0] == L'0') continue;
    if (name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    const int number = std::stoi(name);
    if (number >= 2) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

std::vector<StoredSetting> ReminderKeyValues(const Reminder& reminder) {
  std::vector<StoredSetting> values;
  for (const StoredValue<Reminder>& value : kReminderValues)
    values.push_back(value.stored(value.name, reminder));
  return values;
}

std::vector<StoredSetting> SettingsKeyValues(const Settings& settings) {
  const Reminder& first = settings.reminders.front();
  std::vector<StoredSetting> values;
  const StoredValue<Reminder>* next_of_first = std::begin(kReminderValues);
  for (const StoredValue<Settings>& value : kSettingsValues) {
    if (value.stored) values.push_back(value.stored(value.name, settings));
    for (int i = 0; i < value.first_reminder_values; ++i, ++next_of_first) {
      values.push_back(next_of_first->stored(next_of_first->name, first));
    }
  }
  return values;
}

void LoadSettings(Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, true)) return;
  ReadValues(registry, kSettingsValues, settings, SettingsDefaults());
  settings.reminders.assign(1, Reminder{});
  LoadReminder(registry, settings.reminders.front());
  for (const int number : StoredReminderNumbers()) {
    if (settings.reminders.size() >= static_cast<std::size_t>(kMaxReminders)) break;
    win::RegistryKey further(HKEY_CURRENT_USER);
    if (!further.OpenKey(ReminderKeyPath(number), false)) continue;
    Reminder reminder;
    reminder.number = number;
    LoadReminder(further, reminder);
    settings.reminders.push_back(std::move(reminder));
  }
}

void SaveSettings(const Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(kSettingsKey, true)) {
    for (const StoredSetting& value : SettingsKeyValues(settings)) Write(registry, value);
    registry.CloseKey();
  }
  // The Run entry follows the setting even when the settings themselves had nowhere
  // to go, so "start with Windows" never silently stays the opposite of the box.
  if (registry.OpenKey(kRunKey, true)) {
    if (settings.start_with_windows) {
      registry.WriteString(kRunValueName, RunEntryForProgram());
    } else {
      registry.DeleteValue(kRunValueName);
    }
    registry.CloseKey();
  }
  // Each further reminder on its own: one the registry refuses is named, and the
  // others are still saved.
  std::wstring refused;
  for (std::size_t i = 1; i < settings.reminders.size(); ++i) {
    try {
      SaveFurtherReminder(settings.reminders[i]);
    } catch (const win::Error&) {
      refused += (refused.empty() ? L"\"" : L", \"") + settings.reminders[i].name + L"\"";
    }
  }
  if (!refused.empty()) throw win::Error(win::Text(IDS_REMINDERS_NOT_SAVED, {refused}));
}

LanguageChoice LoadLanguageChoice() {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, false)) return LanguageChoice::kSystem;
  return LanguageChoiceFromText(win::ToU16(registry.ReadString(kLanguageValue, L"")))
      .value_or(LanguageChoice::kSystem);
}

void RemoveStoredReminder(int number) {
  if (number < 2) return;  // the first reminder's values are the settings key's own
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(std::wstring(kSettingsKey) + L"\\" + kRemindersKey, false)) {
    registry.DeleteSubkeyTree(std::to_wstring(number));
  }
}

}  // namespace luvek
