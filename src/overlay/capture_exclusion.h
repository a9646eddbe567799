#pragma once

namespace luvek {

// The running system's version, as RtlGetVersion reports it (GetVersionEx reports an
// older one to a program whose manifest does not name the newer system).
struct SystemVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned build = 0;
};

// The first build that leaves a window out of captures: Windows 10 version 2004.
inline constexpr unsigned kFirstBuildExcludingFromCapture = 19041;

// Whether the system can leave a window out of screen captures and sharing. Older
// systems accept the request too but show the window as a black box in every capture,
// which hides the reminder's text and not the reminder: there the option is
// unavailable.
bool ExcludesFromCapture(const SystemVersion& version);

}  // namespace luvek
