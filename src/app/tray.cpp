#include "app/tray.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/clock.h"
#include "base/path_names.h"
#include "reminding/snooze_choices.h"
#include "reminding/status_text.h"
#include "win/dimmed_icon.h"
#include "win/files.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

StatusWords TooltipWords() {
  const auto text = [](UINT id) { return win::ToU16(win::Text(id)); };
  return {text(IDS_STATUS_NEXT_REMINDER_IN),
          text(IDS_STATUS_PAUSED),
          text(IDS_STATUS_PAUSED_UNTIL),
          text(IDS_STATUS_AWAY),
          text(IDS_STATUS_IN_CALL),
          text(IDS_STATUS_IN_CALL_WITH),
          text(IDS_STATUS_QUIET),
          text(IDS_STATUS_OUTSIDE_WORKING_HOURS),
          text(IDS_STATUS_SHOWING),
          text(IDS_STATUS_DO_NOT_DISTURB),
          text(IDS_STATUS_PROGRAM_IN_FRONT),
          text(IDS_STATUS_ONE_WAITING),
          text(IDS_STATUS_MANY_WAITING),
          text(IDS_STATUS_UNTIL_CALL_ENDS),
          text(IDS_STATUS_UNTIL_QUIET_ENDS),
          text(IDS_STATUS_UNTIL_FULL_SCREEN_ENDS),
          text(IDS_STATUS_UNTIL_PROGRAM_CHANGES)};
}

std::wstring ProgramTitle() {
  return win::ToWide(ApplicationTitleFromPath(win::ToU16(win::ProgramPath())));
}

}  // namespace

std::optional<ReminderCommand> ReminderCommandOf(UINT command) {
  using Kind = ReminderCommand::Kind;
  const auto reminders = static_cast<UINT>(kMaxReminders);
  if (command >= kMenuReminderDone && command < kMenuReminderDone + reminders)
    return ReminderCommand{Kind::kDone, command - kMenuReminderDone, 0};
  if (command >= kMenuReminderPause && command < kMenuReminderPause + reminders)
    return ReminderCommand{Kind::kPause, command - kMenuReminderPause, 0};
  if (command < kMenuReminderSnooze || command >= kMenuReminderCommandsEnd) return std::nullopt;
  const UINT lengths = kSnoozeMinutes.size();
  const UINT offset = command - kMenuReminderSnooze;
  return ReminderCommand{Kind::kSnooze, offset / lengths, kSnoozeMinutes[offset % lengths]};
}

UINT SnoozeCommand(std::size_t reminder, int minutes) {
  const auto length = std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), minutes);
  return kMenuReminderSnooze + static_cast<UINT>(reminder * kSnoozeMinutes.size()) +
         static_cast<UINT>(length - kSnoozeMinutes.begin());
}

HICON ProgramIcon() { return LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"); }

bool AllClickThrough(const Settings& settings) {
  return std::all_of(
      settings.reminders.begin(), settings.reminders.end(),
      [](const Reminder& reminder) { return !reminder.enabled || reminder.click_through; });
}

Tray::Tray(HWND window, const Settings& settings, const ReminderScreen& screen, const Watch& watch)
    : window_(window),
      settings_(settings),
      screen_(screen),
      watch_(watch),
      icon_(window, kTrayIconId, kTrayCallback, ProgramIcon(), ProgramTitle(), kTrayRetryTimer) {}

// A click or Enter on the icon opens the settings window, as notification icons do; a
// right click, Shift+F10 or the menu key opens the menu at `at`, where the mouse or the
// icon is.
UINT Tray::OnEvent(UINT event, POINT at) {
  switch (event) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
      return kMenuAppSettings;
    case WM_CONTEXTMENU:
      return ShowMenu(at);
    // The tooltip is brought up to date when the pointer comes to the icon, so that
    // "next reminder in" is right without a timer.
    case WM_MOUSEMOVE:
      UpdateLook();
      break;
  }
  return 0;
}

UINT Tray::ShowMenu(POINT at) {
  win::MenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.Get(), MF_STRING, kMenuAppSettings, win::Text(IDS_TRAY_APP_SETTINGS).c_str());
  AppendMenuW(menu.Get(), MF_STRING, kMenuMakeTheme, win::Text(IDS_TRAY_MAKE_THEME).c_str());
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  const bool several = settings_.reminders.size() > 1;
  const bool hidden = screen_.Hidden();
  AppendMenuW(menu.Get(), MF_STRING | (AllClickThrough(settings_) ? MF_CHECKED : MF_UNCHECKED),
              kMenuClickThrough, win::Text(IDS_TRAY_CLICK_THROUGH).c_str());
  const UINT hide_or_show = several ? (hidden ? IDS_TRAY_SHOW_REMINDERS : IDS_TRAY_HIDE_REMINDERS)
                                    : (hidden ? IDS_TRAY_SHOW_REMINDER : IDS_TRAY_HIDE_REMINDER);
  AppendMenuW(menu.Get(), MF_STRING, kMenuHideOrShowReminder, win::Text(hide_or_show).c_str());
  // Offered where a reminder is not always on the screen.
  bool sometimes_hidden = hidden;
  for (const Reminder& reminder : settings_.reminders) {
    sometimes_hidden = sometimes_hidden || (reminder.enabled && !reminder.schedule.always);
  }
  AppendMenuW(
      menu.Get(), MF_STRING | (sometimes_hidden ? MF_ENABLED : MF_GRAYED), kMenuShowReminderNow,
      win::Text(several ? IDS_TRAY_SHOW_REMINDERS_NOW : IDS_TRAY_SHOW_REMINDER_NOW).c_str());
  if (!several && Answerable(0)) AppendAnswers(menu.Get(), 0);
  // A pause ends by itself or with "Resume reminders".
  win::MenuHandle lengths(watch_.Paused() ? nullptr : CreatePopupMenu());
  if (lengths) {
    const UINT names[] = {IDS_TRAY_PAUSE_30_MINUTES, IDS_TRAY_PAUSE_1_HOUR, IDS_TRAY_PAUSE_2_HOURS,
                          IDS_TRAY_PAUSE_UNTIL_TOMORROW, IDS_TRAY_PAUSE_UNTIL_RESUMED};
    for (UINT i = 0; i < 5; ++i)
      AppendMenuW(lengths.Get(), MF_STRING, kMenuPause + i, win::Text(names[i]).c_str());
    AppendMenuW(menu.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(lengths.Release()),
                win::Text(IDS_TRAY_PAUSE).c_str());
  } else {
    AppendMenuW(menu.Get(), MF_STRING, kMenuResume, win::Text(IDS_TRAY_RESUME).c_str());
  }
  // Each reminder's own page, when there is more than one to choose from; one on the
  // screen has its answers beside it, in a menu of its own.
  win::MenuHandle each(several ? CreatePopupMenu() : nullptr);
  if (each) {
    for (std::size_t i = 0; i < settings_.reminders.size(); ++i) {
      const wchar_t* name = settings_.reminders[i].name.c_str();
      if (!Answerable(i)) {
        AppendMenuW(each.Get(), MF_STRING, kMenuOpenReminder + i, name);
        continue;
      }
      win::MenuHandle own(CreatePopupMenu());
      AppendAnswers(own.Get(), i);
      AppendMenuW(own.Get(), MF_SEPARATOR, 0, nullptr);
      AppendMenuW(own.Get(), MF_STRING, kMenuOpenReminder + i,
                  win::Text(IDS_TRAY_APP_SETTINGS).c_str());
      AppendMenuW(each.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(own.Release()), name);
    }
    AppendMenuW(menu.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(each.Release()),
                win::Text(IDS_TRAY_REMINDERS).c_str());
  }
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING, kMenuDownloadThemes,
              win::Text(IDS_TRAY_DOWNLOAD_THEMES).c_str());
  AppendMenuW(menu.Get(), MF_STRING, kMenuExit, win::Text(IDS_TRAY_EXIT).c_str());
  // The menu closes when the user clicks elsewhere only if its owner is in the
  // foreground, and the WM_NULL afterwards lets a second click open it again.
  SetForegroundWindow(window_);
  const UINT command = TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                      at.x, at.y, 0, window_, nullptr);
  PostMessageW(window_, WM_NULL, 0, 0);
  if (command == 0) icon_.ReturnFocus();
  return command;
}

bool Tray::Answerable(std::size_t reminder) const {
  const ReminderOverlay* overlay = screen_.At(reminder);
  return overlay && overlay->Presence().Answerable();
}

void Tray::AppendAnswers(HMENU menu, std::size_t reminder) const {
  AppendMenuW(menu, MF_STRING, kMenuReminderDone + reminder, win::Text(IDS_MENU_DONE).c_str());
  const int minutes = SnoozeChoices(settings_.reminders[reminder].snooze_minutes)[0];
  AppendMenuW(menu, MF_STRING, SnoozeCommand(reminder, minutes),
              win::Text(IDS_MENU_SNOOZE_FOR, {std::to_wstring(minutes)}).c_str());
}

void Tray::UpdateLook() {
  const UserState state = watch_.ReadUserState();
  StatusFacts facts;
  facts.title = ApplicationTitleFromPath(win::ToU16(win::ProgramPath()));
  facts.paused = state.paused;
  if (state.paused && settings_.pause.kind == PauseKind::kUntilTime) {
    facts.paused_until = LocalTimeText(settings_.pause.until_utc_seconds);
  }
  const SharedReadings shared = watch_.ReadSharedReadings();
  for (std::size_t i = 0; i < screen_.Count(); ++i) {
    const ReminderOverlay* overlay = screen_.At(i);
    if (!overlay) continue;
    const OverlayPresence& presence = overlay->Presence();
    const PresenceInputs inputs = watch_.ReadPresenceInputs(shared, i);
    facts.away = facts.away || presence.Away(inputs);
    if (inputs.program_rule_holds && facts.program_in_front.empty())
      facts.program_in_front = shared.program_in_front;
    facts.shown = facts.shown || presence.Frame().shown;
    // The first reminder that waits names what they wait for.
    if (const std::optional<HoldReason> waits = presence.Waiting()) {
      if (facts.waiting++ == 0) facts.waiting_for = *waits;
    }
    if (const std::optional<std::int64_t> next = presence.MsUntilNextShowing(shared.now)) {
      facts.next_reminder_ms = std::min(facts.next_reminder_ms.value_or(*next), *next);
    }
  }
  facts.in_call = state.in_call;
  if (state.in_call) facts.call_program = win::ToU16(watch_.CallProgram());
  facts.quiet = state.quiet;
  facts.do_not_disturb = state.do_not_disturb;
  facts.outside_working_hours = state.outside_working_hours;
  shows_paused_ = state.paused;
  if (state.paused && !paused_icon_) paused_icon_ = win::DimmedIcon(ProgramIcon());
  HICON icon = state.paused && paused_icon_ ? paused_icon_.Get() : ProgramIcon();
  icon_.Change(icon, win::ToWide(StatusText(facts, TooltipWords())));
}

}  // namespace luvek
