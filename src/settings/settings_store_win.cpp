#include "settings/settings_store_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reminding/pause.h"
#include "base/plain_decimal.h"
#include "reminding/working_hours.h"
#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"
#include "win/registry_key.h"
#include "win/text.h"
#include "win/texts.h"
#include "win/error.h"
#include "win/files.h"

namespace luvek {

std::wstring RunEntryForProgram() { return L"\"" + win::ProgramPath() + L"\""; }

std::wstring ReminderKeyPath(int number) {
  return std::wstring(kSettingsKey) + L"\\" + kRemindersKey + L"\\" + std::to_wstring(number);
}

namespace {

// The longest path Windows' file functions take; a longer stored one is damaged.
constexpr std::size_t kMaxSoundPathLength = 32767;

std::u16string Text(const win::RegistryKey& registry, const wchar_t* name, const wchar_t* missing) {
  return win::ToU16(registry.ReadString(name, missing));
}

// The values one reminder keeps, wherever it is stored. The first reminder's defaults
// are those every earlier Luvek had.
void LoadReminder(const win::RegistryKey& registry, Reminder& reminder) {
  const std::wstring default_name =
      win::ToWide(DefaultReminderName(reminder.number, win::ToU16(win::Text(IDS_DEFAULT_REMINDER_NAME))));
  reminder.name = registry.ReadString(kNameValue, default_name);
  if (!IsValidReminderName(win::ToU16(reminder.name))) reminder.name = default_name;
  reminder.enabled = registry.ReadBool(kEnabledValue, true);
  reminder.texts.clear();
  if (const std::optional<std::wstring> list = registry.ReadMultiString(kTextsValue)) {
    for (const std::u16string& text : TextListFromMultiString(win::ToU16(*list))) {
      reminder.texts.push_back(win::ToWide(text));
    }
  }
  reminder.order = TextOrderFromText(Text(registry, kOrderValue, L"inorder")).value_or(TextOrder::kInOrder);
  reminder.theme_id = registry.ReadString(kThemeIdValue, L"Default");
  reminder.opacity = OpacityFromText(Text(registry, kOpacityValue, L"255"));
  reminder.click_through = registry.ReadBool(kClickThroughValue, true);
  reminder.alignment = AlignmentFromText(Text(registry, kAlignmentValue, L"br"));
  reminder.place = PlaceFromText(Text(registry, kPositionValue, L""));
  reminder.monitor = MonitorChoiceFromText(Text(registry, kMonitorValue, L"primary")).value_or(MonitorChoice{});
  // A stored schedule that cannot be read is "always", until the user sets another.
  reminder.schedule = ScheduleFromText(Text(registry, kScheduleValue, L"always")).value_or(ReminderSchedule{});
}

void SaveNewerReminderValues(win::RegistryKey& registry, const Reminder& reminder) {
  registry.WriteString(kNameValue, reminder.name);
  registry.WriteBool(kEnabledValue, reminder.enabled);
  std::vector<std::u16string> texts;
  for (const std::wstring& text : reminder.texts) texts.push_back(win::ToU16(text));
  registry.WriteMultiString(kTextsValue, win::ToWide(TextListToMultiString(texts)));
  registry.WriteString(kOrderValue, win::ToWide(TextOrderToText(reminder.order)));
  registry.WriteString(kMonitorValue, win::ToWide(MonitorChoiceToText(reminder.monitor)));
}

// The values every Luvek wrote for its one reminder, in the order it wrote them.
void SaveReminderLook(win::RegistryKey& registry, const Reminder& reminder) {
  registry.WriteString(kThemeIdValue, reminder.theme_id);
  registry.WriteString(kAlignmentValue, win::ToWide(AlignmentToText(reminder.alignment)));
  registry.WriteString(kOpacityValue, win::ToWide(OpacityToText(reminder.opacity)));
  registry.WriteBool(kClickThroughValue, reminder.click_through);
}

// A reminder without a place deletes the one stored before: the place of another
// reminder that held the key (the first one removed, the next taking its values) would
// otherwise be read as its own.
void SavePlace(win::RegistryKey& registry, const std::optional<RememberedPlace>& place) {
  if (place) {
    registry.WriteString(kPositionValue, win::ToWide(PlaceToText(*place)));
  } else {
    registry.DeleteValue(kPositionValue);
  }
}

void SaveFurtherReminder(const Reminder& reminder) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(ReminderKeyPath(reminder.number), true)) {
    throw win::Error(L"Failed to open the key of the reminder");
  }
  SaveReminderLook(registry, reminder);
  SavePlace(registry, reminder.place);
  registry.WriteString(kScheduleValue, win::ToWide(ScheduleToText(reminder.schedule)));
  SaveNewerReminderValues(registry, reminder);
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

// When the reminders hold back; each value on its own, a damaged one its default.
void LoadTiming(const win::RegistryKey& registry, Settings& settings) {
  BehaviourChoices& behaviour = settings.behaviour;
  const BehaviourChoices defaults;
  behaviour.away_enabled = registry.ReadBool(kAwayValue, defaults.away_enabled);
  behaviour.away_minutes = static_cast<int>(
      PlainDecimalWithin(Text(registry, kAwayMinutesValue, L""), kMinAwayMinutes, kMaxAwayMinutes)
          .value_or(defaults.away_minutes));
  behaviour.away_counts_as_break = registry.ReadBool(kAwayIsBreakValue, defaults.away_counts_as_break);
  behaviour.quiet_enabled = registry.ReadBool(kQuietValue, defaults.quiet_enabled);
  behaviour.call_enabled = registry.ReadBool(kInCallValue, defaults.call_enabled);
  behaviour.working_hours =
      WorkingHoursFromText(Text(registry, kWorkingHoursValue, L"")).value_or(defaults.working_hours);
  settings.pause = PauseFromText(Text(registry, kPauseValue, L"")).value_or(Pause{});
  behaviour.sound_enabled = registry.ReadBool(kSoundValue, defaults.sound_enabled);
  behaviour.sound_file = registry.ReadString(kSoundFileValue, L"");
  if (behaviour.sound_file.size() > kMaxSoundPathLength) behaviour.sound_file.clear();
  BOOL reader = FALSE;
  SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0);
  behaviour.read_by_screen_readers = registry.ReadBool(kScreenReaderValue, reader != FALSE);
}

const wchar_t* const kHotkeyValues[kHotkeyCommands] = {kHotkeyShowNowValue, kHotkeyPauseValue,
                                                       kHotkeyClickThroughValue};

void LoadHotkeys(const win::RegistryKey& registry, Hotkeys& hotkeys) {
  for (int i = 0; i < kHotkeyCommands; ++i) {
    hotkeys.keys[i] = HotkeyFromText(Text(registry, kHotkeyValues[i], L"")).value_or(Hotkey{});
  }
}

void SaveHotkeys(win::RegistryKey& registry, const Hotkeys& hotkeys) {
  for (int i = 0; i < kHotkeyCommands; ++i) {
    registry.WriteString(kHotkeyValues[i], win::ToWide(HotkeyToText(hotkeys.keys[i])));
  }
}

void SaveTiming(win::RegistryKey& registry, const Settings& settings) {
  const BehaviourChoices& behaviour = settings.behaviour;
  registry.WriteBool(kAwayValue, behaviour.away_enabled);
  registry.WriteString(kAwayMinutesValue, win::ToWide(PlainDecimalText(behaviour.away_minutes)));
  registry.WriteBool(kAwayIsBreakValue, behaviour.away_counts_as_break);
  registry.WriteBool(kQuietValue, behaviour.quiet_enabled);
  registry.WriteBool(kInCallValue, behaviour.call_enabled);
  registry.WriteString(kWorkingHoursValue, win::ToWide(WorkingHoursToText(behaviour.working_hours)));
  registry.WriteString(kPauseValue, win::ToWide(PauseToText(settings.pause)));
  registry.WriteBool(kSoundValue, behaviour.sound_enabled);
  registry.WriteString(kSoundFileValue, behaviour.sound_file);
  registry.WriteBool(kScreenReaderValue, behaviour.read_by_screen_readers);
}

}  // namespace

void LoadSettings(Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, true)) return;
  settings.status = registry.ReadString(kStatusValue, L"0");
  settings.start_with_windows = registry.ReadBool(kStartWithWindowsValue, true);
  settings.show_splash = registry.ReadBool(kShowSplashValue, true);
  BehaviourChoices& behaviour = settings.behaviour;
  behaviour.fade_under_cursor = registry.ReadBool(kFadeUnderCursorValue, true);
  behaviour.out_of_the_way = registry.ReadBool(kOutOfTheWayValue, true);
  behaviour.hidden_from_capture = registry.ReadBool(kPrivateValue, false);
  LoadTiming(registry, settings);
  LoadHotkeys(registry, settings.hotkeys);
  settings.language = LanguageChoiceFromText(Text(registry, kLanguageValue, L"")).value_or(LanguageChoice::kSystem);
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
  const Reminder& first = settings.reminders.front();
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(kSettingsKey, true)) {
    registry.WriteString(kStatusValue, settings.status);
    SaveReminderLook(registry, first);
    registry.WriteBool(kStartWithWindowsValue, settings.start_with_windows);
    registry.WriteBool(kShowSplashValue, settings.show_splash);
    SavePlace(registry, first.place);
    const BehaviourChoices& behaviour = settings.behaviour;
    registry.WriteBool(kFadeUnderCursorValue, behaviour.fade_under_cursor);
    registry.WriteBool(kOutOfTheWayValue, behaviour.out_of_the_way);
    registry.WriteBool(kPrivateValue, behaviour.hidden_from_capture);
    registry.WriteString(kScheduleValue, win::ToWide(ScheduleToText(first.schedule)));
    SaveNewerReminderValues(registry, first);
    SaveTiming(registry, settings);
    SaveHotkeys(registry, settings.hotkeys);
    registry.WriteString(kLanguageValue, win::ToWide(LanguageChoiceToText(settings.language)));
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
  return LanguageChoiceFromText(Text(registry, kLanguageValue, L"")).value_or(LanguageChoice::kSystem);
}

void RemoveStoredReminder(int number) {
  if (number < 2) return;  // the first reminder's values are the settings key's own
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(std::wstring(kSettingsKey) + L"\\" + kRemindersKey, false)) {
    registry.DeleteSubkeyTree(std::to_wstring(number));
  }
}

}  // namespace luvek
