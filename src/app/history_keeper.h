#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/reminder_screen.h"
#include "settings/history.h"
#include "settings/history_file_win.h"
#include "settings/settings.h"

namespace luvek {

// The application window's timer for writing the history: set once after a change and
// never while nothing changed, so the history has no wake-up of its own. ("Hi", far from
// the application window's other timers.)
inline constexpr UINT_PTR kHistoryTimer = 0x4869;
// A crash or a power cut loses at most this much of the history.
inline constexpr UINT kHistoryWriteDelayMs = 60 * 1000;

// What one reminder's presence counted since its start, for the history: null counts
// for a reminder that has no presence now (switched off).
struct ReminderCounts {
  int number = 1;
  std::u16string name;
  const ShowingCounts* counts = nullptr;
};

// Keeps the history of what became of every reminder's showings: read at the start,
// fed after each update of the overlays, and written at most once a minute while
// something changed, and at once at "Exit" and at the session's end.
class HistoryKeeper {
 public:
  // Reads the kept history from `folder`; the write timer goes to `window`.
  explicit HistoryKeeper(HWND window, std::wstring folder = HistoryFolder());
  ~HistoryKeeper();
  HistoryKeeper(const HistoryKeeper&) = delete;
  HistoryKeeper& operator=(const HistoryKeeper&) = delete;

  // The overlays were brought up to date: what each reminder's presence counted since
  // goes to today's rows.
  void OnOverlaysUpdated(const Settings& settings, const ReminderScreen& screen);
  // What the presences counted, as OnOverlaysUpdated gathers it, on the local `today`.
  void Take(const std::vector<ReminderCounts>& reminders, LocalDate today);
  // The reminder stored as `number` was removed; `moved_from`: the reminder stored under
  // that number is stored as `number` from now on.
  void OnReminderRemoved(int number, std::optional<int> moved_from);
  // The write timer went off.
  void OnWriteTimer() { WriteNow(); }
  // Writes what changed now: at "Exit" and at the session's end.
  void WriteNow();
  // Every row goes, from the file too, at once; what the presences counted before stays
  // counted and does not come back.
  void Clear();

  const History& Kept() const { return history_; }
  // Whether a change waits to be written (the write timer is set).
  bool WriteWaiting() const { return changed_; }
  const HistoryFile& File() const { return file_; }

 private:
  void OnChanged();

  HWND window_;
  HistoryFile file_;
  History history_;
  CountsFeed feed_;
  // The name each reminder's rows carry, by its number.
  std::map<int, std::u16string> names_;
  bool changed_ = false;
  bool last_write_failed_ = false;
};

// The local calendar's day now.
LocalDate LocalToday();

}  // namespace luvek
