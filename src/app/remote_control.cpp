#include "app/remote_control.h"

#include <algorithm>
#include <string>
#include <utility>

#include "win/application.h"
#include "win/command_line_win.h"
#include "win/console.h"
#include "win/handles.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// Whether a command was refused is plain from the switch, its value and whether
// anything follows: a long command line is not split further.
constexpr int kArgumentsLookedAt = 3;
// How long a busy running program may take to say it took the command.
constexpr UINT kAnswerTimeoutMs = 5000;
// A program that has just started holds the mutex a moment before its window takes
// commands (a start at log-on beside a scheduled task).
constexpr int kTriesWhileStarting = 10;
constexpr DWORD kWaitWhileStartingMs = 500;

std::vector<std::u16string> FirstArguments() {
  std::vector<std::u16string> arguments;
  const int count = std::min(CommandLineArgCount(), kArgumentsLookedAt);
  for (int i = 1; i <= count; ++i) arguments.push_back(win::ToU16(CommandLineArg(i)));
  return arguments;
}

std::wstring RefusalLine(const RemoteSwitches& read) {
  if (read.refusal == RemoteRefusal::kTooManyArguments)
    return win::Text(IDS_REMOTE_TOO_MANY_ARGUMENTS, {win::ToWide(read.name)});
  return win::Text(IDS_REMOTE_PAUSE_NEEDS_MINUTES);
}

bool ProgramRuns() {
  const win::KernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutexName));
  return static_cast<bool>(mutex);
}

// A window of this class in another process that answers TRUE is the running program;
// one that is only starting, or another start's, answers FALSE.
bool TellWindow(HWND window, const RemoteCommand& command, const COPYDATASTRUCT& data) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id == GetCurrentProcessId()) return false;
  // Only the program in front may hand the foreground on; a script's start is that.
  if (command.action == RemoteAction::kOpenSettings) AllowSetForegroundWindow(process_id);
  DWORD_PTR answer = FALSE;
  return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer) != 0 &&
         answer == TRUE;
}

bool TellOnce(const RemoteCommand& command, const COPYDATASTRUCT& data) {
  for (HWND window = FindWindowExW(nullptr, nullptr, win::kApplicationClassName, nullptr); window;
       window = FindWindowExW(nullptr, window, win::kApplicationClassName, nullptr)) {
    if (TellWindow(window, command, data)) return true;
  }
  return false;
}

bool Tell(const RemoteCommand& command) {
  auto bytes = RemoteCommandBytes(command);
  const COPYDATASTRUCT data{kRemoteCommandTag, static_cast<DWORD>(bytes.size()), bytes.data()};
  for (int attempt = 1;; ++attempt) {
    if (TellOnce(command, data)) return true;
    if (attempt == kTriesWhileStarting || !ProgramRuns()) return false;
    Sleep(kWaitWhileStartingMs);
  }
}

}  // namespace

std::optional<int> TellRunningProgramWhenAsked() {
  const RemoteSwitches read = ReadRemoteSwitches(FirstArguments());
  switch (read.outcome) {
    case RemoteSwitches::Outcome::kNotRemote:
      return std::nullopt;
    case RemoteSwitches::Outcome::kRefused:
      win::WriteErrorLine(RefusalLine(read));
      return kRefusedExitCode;
    case RemoteSwitches::Outcome::kCommand:
      break;
  }
  if (Tell(read.command)) return kToldExitCode;
  win::WriteErrorLine(win::Text(IDS_REMOTE_NOT_RUNNING));
  return kNotRunningExitCode;
}

bool RemoteCommandInbox::Take(const COPYDATASTRUCT* sent) {
  if (!sent || waiting_.size() >= kMostWaiting) return false;
  const std::optional<RemoteCommand> command =
      RemoteCommandFrom(sent->dwData, sent->lpData, sent->cbData);
  if (!command) return false;
  if (waiting_.empty()) PostMessageW(window_, kRemoteCommandsWaiting, 0, 0);
  waiting_.push_back(*command);
  return true;
}

std::vector<RemoteCommand> RemoteCommandInbox::TakeWaiting() { return std::exchange(waiting_, {}); }

}  // namespace luvek
