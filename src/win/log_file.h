#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace luvek::win {

// A small log of what went wrong and of why the reminders stepped aside, for the user to
// read or send: luvek.log in `folder`, one UTF-8 line a record with the local time. It
// never grows past about 1 MB: when luvek.log reaches half of that it becomes
// luvek.1.log (replacing the one before) and a new luvek.log begins. Nothing written
// here can fail the program: a folder or file that cannot be written loses the line.
class LogFile {
 public:
  static constexpr std::uint64_t kFileLimitBytes = 512 * 1024;

  explicit LogFile(std::wstring folder);
  void Write(const std::wstring& line);
  const std::wstring& Folder() const { return folder_; }
  std::wstring Path() const { return folder_ + L"\\luvek.log"; }
  std::wstring OlderPath() const { return folder_ + L"\\luvek.1.log"; }

 private:
  std::wstring folder_;
};

// %LOCALAPPDATA%\Luvek\Logs, or empty when the system names no such folder.
std::wstring LogFolder();

// The program's log, set once at the start (none: nothing is written, as in the tests
// that build the program in their own process).
void SetProgramLog(LogFile* log);
// Writes a line to the program's log, if there is one.
void Log(const std::wstring& line);

}  // namespace luvek::win
