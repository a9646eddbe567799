#pragma once

#include <windows.h>

namespace luvek::test {

// Runs the program's clock `speed` times faster while it lives, so that a test sees
// minutes of a schedule in seconds. The program reads its clock with GetTickCount64
// and waits with SetTimer or SetCoalescableTimer (looked up by name); its code is
// linked into the test program, so these calls go through the test program's import
// table, where this puts a faster clock, shorter waits and a lookup that answers with
// them. Build the program after this, so that its clock starts on the fast one.
// Everything else (GetTickCount, Sleep, message waits) keeps real time.
class FastClock {
 public:
  explicit FastClock(double speed);
  ~FastClock();
  FastClock(const FastClock&) = delete;
  FastClock& operator=(const FastClock&) = delete;

  // Milliseconds of the fast clock since it started.
  double ElapsedMs() const;
};

}  // namespace luvek::test
