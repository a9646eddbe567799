#pragma once

#include <optional>
#include <string>
#include <vector>

#include "overlay/remembered_place.h"
#include "reminding/behaviour_choices.h"
#include "reminding/monitor_choice.h"
#include "reminding/pause.h"
#include "reminding/program_rule.h"
#include "reminding/reminder_schedule.h"
#include "reminding/text_rotation.h"
#include "settings/hotkeys.h"
#include "settings/language.h"

namespace luvek {

inline constexpr int kMinOpacity = 50;
inline constexpr int kMaxOpacity = 255;
inline constexpr int kDefaultOpacity = 255;

// Where the overlay goes: bottom right or centre right of the primary monitor's work
// area, or where the user dragged it (bottom right until there is such a place).
enum class Alignment { kBottomRight, kCentreRight, kWhereIPutIt };

// One reminder: its texts and the one it shows now, how they rotate, how it looks, where
// and when it shows.
struct Reminder {
  // Where it is stored: 1 is the first reminder, at the top of the settings key; any
  // other number n the subkey "reminders\n". Kept for its life, so that removing one
  // reminder touches no other.
  int number = 1;
  std::wstring name;
  bool enabled = true;
  // The themes it rotates through, in their order; empty: only `theme_id`.
  std::vector<std::wstring> texts;
  TextOrder order = TextOrder::kInOrder;
  // The text it shows now (stored as "themeid").
  std::wstring theme_id = L"Default";
  int opacity = kDefaultOpacity;  // kMinOpacity..kMaxOpacity
  bool click_through = true;
  Alignment alignment = Alignment::kBottomRight;
  // Where the user last dragged it; none until the first drag.
  std::optional<RememberedPlace> place;
  MonitorChoice monitor;
  ReminderSchedule schedule;
  // How long "Snooze" hides a showing: one of kSnoozeMinutes.
  int snooze_minutes = kDefaultSnoozeMinutes;
  // A showing held back by a state that passes while the user works is shown once it ends.
  bool catch_up = true;
  // Held back while chosen programs are in front, or unless they are.
  ProgramRule program_rule;
  bool operator==(const Reminder&) const = default;
};

// The user's settings as the program keeps them: typed values, each already within its
// limits. Only the store (settings_store) knows their stored texts and numbers; each
// value that is missing or cannot be read is its default here.
struct Settings {
  // At least one, at most kMaxReminders. The first is the reminder every earlier Luvek
  // knew, stored at the top of the settings key.
  std::vector<Reminder> reminders{[] {
    Reminder first;
    first.name = L"Reminder 1";
    return first;
  }()};
  bool start_with_windows = true;
  bool show_splash = true;
  // Hold for every reminder.
  BehaviourChoices behaviour;
  // "Pause reminders" in the tray: kept across a restart, a timed one as its end.
  Pause pause;
  // The language of the program's texts; a change shows once its windows open again.
  LanguageChoice language = LanguageChoice::kSystem;
  // Keys that work in every program; each one as the user set it, also when another
  // program held it at the start (it is tried again at the next).
  Hotkeys hotkeys;
  // Kept as read and written back; nothing in the program reads it.
  std::wstring status = L"0";
  bool operator==(const Settings&) const = default;
};

}  // namespace luvek
