#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "base/remote_command.h"

namespace luvek {

// Held by the running program while it runs: the same name in every session is a
// different object, so it says whether Luvek runs in this one.
inline constexpr wchar_t kInstanceMutexName[] = L"Luvek";

// The exit codes of a start that tells the running program something.
inline constexpr int kToldExitCode = 0;
inline constexpr int kRefusedExitCode = 1;
inline constexpr int kNotRunningExitCode = 2;

// When the arguments start with a switch for the running program: tells it (or writes
// why not on standard error) and gives the exit code. None for every other argument
// list, which goes its old way.
std::optional<int> TellRunningProgramWhenAsked();

// Posted by the running program's window to itself once a command was taken.
inline constexpr UINT kRemoteCommandsWaiting = WM_APP + 70;

// The commands that other starts sent, kept until the message loop gets to them: the
// sender waits only for the word that a command was taken, never for what it does (a
// box, a save).
class RemoteCommandInbox {
 public:
  explicit RemoteCommandInbox(HWND window) : window_(window) {}
  // A WM_COPYDATA from anyone: true when it held a command, which then waits here.
  bool Take(const COPYDATASTRUCT* sent);
  std::vector<RemoteCommand> TakeWaiting();

 private:
  // More than a script sends at once: the rest is refused, not kept.
  static constexpr std::size_t kMostWaiting = 32;
  HWND window_;
  std::vector<RemoteCommand> waiting_;
};

}  // namespace luvek
