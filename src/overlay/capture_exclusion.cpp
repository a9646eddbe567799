#include "overlay/capture_exclusion.h"

namespace luvek {

// Windows 11 still reports itself as 10.0, with builds from 22000 on.
bool ExcludesFromCapture(const SystemVersion& version) {
  if (version.major != 10) return version.major > 10;
  return version.build >= kFirstBuildExcludingFromCapture;
}

}  // namespace luvek
