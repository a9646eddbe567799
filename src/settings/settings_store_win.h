#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"

namespace luvek {

// Where the settings live, below HKEY_CURRENT_USER.
inline constexpr wchar_t kSettingsKey[] = L"software\\Marlowind\\Luvek";
// Start with Windows: one value in the user's Run key holding the quoted program path.
inline constexpr wchar_t kRunKey[] = L"software\\microsoft\\windows\\currentversion\\run";
inline constexpr wchar_t kRunValueName[] = L"Luvek";

inline constexpr wchar_t kStatusValue[] = L"status";
inline constexpr wchar_t kOpacityValue[] = L"opacity";
inline constexpr wchar_t kClickThroughValue[] = L"clickthrough";
inline constexpr wchar_t kStartWithWindowsValue[] = L"startwithwindows";
inline constexpr wchar_t kThemeIdValue[] = L"themeid";
inline constexpr wchar_t kAlignmentValue[] = L"alignment";
inline constexpr wchar_t kShowSplashValue[] = L"showsplash";
// Where the user put the overlay (see PlaceToText); none while there is no such place.
inline constexpr wchar_t kPositionValue[] = L"position";
// How the overlay keeps out of the way (flags), and when it shows (see ScheduleToText).
inline constexpr wchar_t kFadeUnderCursorValue[] = L"fadeundercursor";
inline constexpr wchar_t kOutOfTheWayValue[] = L"outoftheway";
inline constexpr wchar_t kPrivateValue[] = L"private";
inline constexpr wchar_t kScheduleValue[] = L"schedule";
// When the reminders hold back: away (flag), after how many idle minutes (text, 1..60),
// whether time away counts as a break, do not disturb, a call (flags), the working hours
// (see WorkingHoursToText) and a pause (see PauseToText).
inline constexpr wchar_t kAwayValue[] = L"away";
inline constexpr wchar_t kAwayMinutesValue[] = L"awayminutes";
inline constexpr wchar_t kAwayIsBreakValue[] = L"awayisbreak";
inline constexpr wchar_t kQuietValue[] = L"quiet";
// Windows' Do Not Disturb or a focus session (flag).
inline constexpr wchar_t kDoNotDisturbValue[] = L"donotdisturb";
inline constexpr wchar_t kInCallValue[] = L"incall";
inline constexpr wchar_t kWorkingHoursValue[] = L"workinghours";
inline constexpr wchar_t kPauseValue[] = L"pause";
// A sound as a scheduled showing begins (flag) and the WAV file to play (text; empty:
// the system's notification sound).
inline constexpr wchar_t kSoundValue[] = L"sound";
inline constexpr wchar_t kSoundFileValue[] = L"soundfile";
// Screen readers read the reminders (flag); when none is stored, whether a screen reader
// runs.
inline constexpr wchar_t kScreenReaderValue[] = L"screenreader";
// The language of the texts: "system" (Windows' display language), "en", "de", "fr", "es".
inline constexpr wchar_t kLanguageValue[] = L"language";
// The hotkeys (see HotkeyToText), by command.
inline constexpr wchar_t kHotkeyShowNowValue[] = L"hotkeyshownow";
inline constexpr wchar_t kHotkeyPauseValue[] = L"hotkeypause";
inline constexpr wchar_t kHotkeyClickThroughValue[] = L"hotkeyclickthrough";
inline constexpr wchar_t kHotkeyDoneValue[] = L"hotkeydone";
inline constexpr wchar_t kHotkeySnoozeValue[] = L"hotkeysnooze";
// A reminder's own values beyond those the first reminder always had: its name, whether
// it is enabled, the texts it rotates through (REG_MULTI_SZ), their order ("inorder",
// "shuffled") and its monitor ("primary", "cursor", "device;<device>;<path>;<name>" or
// an earlier version's "device;<device>", see MonitorChoiceToText).
inline constexpr wchar_t kNameValue[] = L"name";
inline constexpr wchar_t kEnabledValue[] = L"enabled";
inline constexpr wchar_t kTextsValue[] = L"texts";
inline constexpr wchar_t kOrderValue[] = L"order";
inline constexpr wchar_t kMonitorValue[] = L"monitor";
// When a reminder shows beyond its schedule: its times of day (see TimesOfDayToText),
// whether every-N-minutes keeps to the clock and a showing stays until answered (flags),
// the snooze length (see SnoozeMinutesToText) and whether a held-back showing catches up
// (flag). Beside "schedule", which keeps its forms so that an older Luvek still reads it.
inline constexpr wchar_t kTimesOfDayValue[] = L"timesofday";
inline constexpr wchar_t kKeepToClockValue[] = L"keeptoclock";
inline constexpr wchar_t kUntilAnsweredValue[] = L"untilanswered";
inline constexpr wchar_t kSnoozeMinutesValue[] = L"snoozeminutes";
inline constexpr wchar_t kCatchUpValue[] = L"catchup";
// A reminder's rule for the program in front (see ProgramRuleToText).
inline constexpr wchar_t kProgramRuleValue[] = L"programrule";
// The first reminder is stored at the top of the settings key, as Luvek always stored
// its one reminder; each further reminder in a subkey of this one named by its number,
// with the same value names.
inline constexpr wchar_t kRemindersKey[] = L"reminders";

// How one value is kept in the registry.
enum class StoredForm {
  kFlag,      // REG_DWORD 0 or 1
  kText,      // REG_SZ
  kTextList,  // REG_MULTI_SZ
  kNone,      // no value: a save removes the one stored
};

// One value as a save writes it.
struct StoredSetting {
  const wchar_t* name;
  StoredForm form;
  bool flag = false;       // kFlag
  std::wstring text = {};  // kText; kTextList: its units with their NULs
};

// What a save writes to the settings key for `settings`, in the order it writes it: the
// program's own values with those of the first reminder among them, as every Luvek
// wrote them.
std::vector<StoredSetting> SettingsKeyValues(const Settings& settings);
// What a save writes to a further reminder's subkey, in that order.
std::vector<StoredSetting> ReminderKeyValues(const Reminder& reminder);

// The subkey of reminder `number` (2 or more) below HKEY_CURRENT_USER.
std::wstring ReminderKeyPath(int number);

// Reads the settings from the registry into `settings`, creating the (empty) settings
// key on a first start. A value that is missing, of the wrong type or unreadable (an
// opacity that is no number, a damaged schedule or place) gives its default, for that
// value of that reminder alone; an opacity out of range is held within it. Further
// reminders come from the numbered subkeys of "reminders" in the order of their
// numbers, up to kMaxReminders in all; a subkey that is not a number from 2 up, or
// cannot be opened, is left out. When the key can be neither opened nor created every
// setting keeps what it held. Writes no value.
void LoadSettings(Settings& settings);

// Writes the settings in their stored forms (texts as REG_SZ, flags as REG_DWORD 0/1,
// lists as REG_MULTI_SZ, replacing whatever type was there): status, themeid,
// alignment, opacity and the three flags, the place (deleted where there is none), the way the
// overlays behave, the schedule, then the first reminder's newer values; then it adds
// or removes the Run entry for "start with Windows"; then each further reminder in its
// subkey. A write that fails in the first part throws win::Error "Failed to set data for
// '<name>'" and ends the save there: what was written before stays, nothing after it
// is written. A further reminder that cannot be saved does not stop the others; the
// save then throws win::Error naming every such reminder.
void SaveSettings(const Settings& settings);

// The stored language choice alone, read before anything else is (the command line's
// boxes speak it too); kSystem when none is stored or it cannot be read.
LanguageChoice LoadLanguageChoice();

// Removes the stored values of reminder `number` (2 or more): its subkey alone.
void RemoveStoredReminder(int number);

// The Run entry's text: the full path of the running executable in double quotes.
std::wstring RunEntryForProgram();

}  // namespace luvek
