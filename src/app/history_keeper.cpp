#include "app/history_keeper.h"

#include <utility>

#include "win/log_file.h"
#include "win/text.h"

namespace luvek {

LocalDate LocalToday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

HistoryKeeper::HistoryKeeper(HWND window, std::wstring folder)
    : window_(window), file_(std::move(folder)) {
  history_ = file_.Read();
  for (const HistoryRow& row : history_.Rows())
    if (row.reminder != kRemovedReminder) names_[row.reminder] = row.name;
}

HistoryKeeper::~HistoryKeeper() {
  if (changed_) KillTimer(window_, kHistoryTimer);
}

void HistoryKeeper::OnOverlaysUpdated(const Settings& settings, const ReminderScreen& screen) {
  std::vector<ReminderCounts> reminders;
  reminders.reserve(settings.reminders.size());
  for (std::size_t i = 0; i < settings.reminders.size(); ++i) {
    const Reminder& reminder = settings.reminders[i];
    const ReminderOverlay* overlay = i < screen.Count() ? screen.At(i) : nullptr;
    reminders.push_back({reminder.number, win::ToU16(reminder.name),
                         overlay ? &overlay->Presence().Counts() : nullptr});
  }
  Take(reminders, LocalToday());
}

void HistoryKeeper::Take(const std::vector<ReminderCounts>& reminders, LocalDate today) {
  bool changed = false;
  for (const ReminderCounts& reminder : reminders) {
    auto name = names_.find(reminder.number);
    if (name != names_.end() && name->second != reminder.name) {
      changed |= history_.Rename(reminder.number, reminder.name);
      name->second = reminder.name;
    }
    if (!reminder.counts) {
      feed_.Forget(reminder.number);
      continue;
    }
    if (feed_.FeedInto(history_, today, reminder.number, reminder.name, *reminder.counts)) {
      names_[reminder.number] = reminder.name;
      changed = true;
    }
  }
  if (changed) OnChanged();
}

void HistoryKeeper::OnReminderRemoved(int number, std::optional<int> moved_from) {
  bool changed = history_.Retire(number);
  feed_.Forget(number);
  names_.erase(number);
  if (moved_from) {
    changed |= history_.Renumber(*moved_from, number);
    feed_.Renumber(*moved_from, number);
    if (const auto moved = names_.find(*moved_from); moved != names_.end()) {
      names_[number] = moved->second;
      names_.erase(moved);
    }
  }
  if (changed) OnChanged();
}

// One timer for every change until the write, so that a busy minute still writes once.
void HistoryKeeper::OnChanged() {
  if (changed_) return;
  changed_ = true;
  SetTimer(window_, kHistoryTimer, kHistoryWriteDelayMs, nullptr);
}

void HistoryKeeper::Clear() {
  history_.Clear();
  changed_ = true;
  WriteNow();
}

// A write that failed is tried again at the next change or at the end, whole as always.
void HistoryKeeper::WriteNow() {
  if (!changed_ && !last_write_failed_) return;
  KillTimer(window_, kHistoryTimer);
  changed_ = false;
  const bool written = file_.Write(history_);
  if (!written && !last_write_failed_)
    win::Log(L"The history could not be written: " + file_.Path());
  last_write_failed_ = !written;
}

}  // namespace luvek
