#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "settings/history.h"

namespace luvek {

// The history file is never larger than this: 400 days of 20 reminders with long names
// come to about 4 MB at most (a few hundred kB as they are usually named).
inline constexpr std::uint64_t kMaxHistoryFileBytes = 32u << 20;

// %LOCALAPPDATA%\Luvek\History, or empty when the system names no such folder.
std::wstring HistoryFolder();

// The history as kept on disk: history.txt in its folder, in HistoryToText's form.
class HistoryFile {
 public:
  explicit HistoryFile(std::wstring folder) : folder_(std::move(folder)) {}

  std::wstring Path() const { return folder_ + L"\\history.txt"; }
  // The kept history; none when there is no file yet. A damaged line is left out and the
  // log names it, once, here. A file that is there but cannot be read (too large, locked,
  // refused) is logged and read as none, and no Write replaces it this run: what was
  // never read must not be lost to what came since.
  History Read();
  // Writes the history in place of the file as one step: the old file stays whole until
  // the new one is complete on the disk. Makes the folder first. False, the old file as
  // it was, when anything failed.
  bool Write(const History& history);

 private:
  std::wstring folder_;
  bool writable_ = true;
};

}  // namespace luvek
