#include "app/overlay_menu.h"

#include <string>

#include "app/tray.h"
#include "reminding/snooze_choices.h"
#include "win/handles.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {

UINT ShowOverlayMenu(HWND overlay, POINT at, std::size_t index, const Reminder& reminder,
                     bool answerable) {
  win::MenuHandle menu(CreatePopupMenu());
  const UINT answer_state = MF_STRING | (answerable ? MF_ENABLED : MF_GRAYED);
  AppendMenuW(menu.Get(), answer_state, kMenuReminderDone + index,
              win::Text(IDS_MENU_DONE).c_str());
  for (const int minutes : SnoozeChoices(reminder.snooze_minutes)) {
    AppendMenuW(menu.Get(), answer_state, SnoozeCommand(index, minutes),
                win::Text(IDS_MENU_SNOOZE_FOR, {std::to_wstring(minutes)}).c_str());
  }
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING, kMenuReminderPause + index,
              win::Text(IDS_MENU_PAUSE_THIS_REMINDER).c_str());
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING, kMenuOpenReminder + index,
              win::Text(IDS_TRAY_APP_SETTINGS).c_str());
  const HWND had_foreground = GetForegroundWindow();
  SetForegroundWindow(overlay);
  const UINT command = TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                      at.x, at.y, 0, overlay, nullptr);
  // Lets a second right click open the menu again at once.
  PostMessageW(overlay, WM_NULL, 0, 0);
  if (had_foreground && had_foreground != overlay && IsWindow(had_foreground))
    SetForegroundWindow(had_foreground);
  return command;
}

}  // namespace luvek
