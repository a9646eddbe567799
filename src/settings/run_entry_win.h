#pragma once

namespace luvek {

// A Run entry for Luvek that starts a program no longer there (a copy that was removed,
// such as the one of the MSI for every user, whose removal cannot reach each user's Run
// key) is mended to start this program while "start with Windows" is on, and removed
// otherwise. An entry that starts a program still there, this one or another copy, is
// left as it is. Called at the start; a registry that refuses is left alone.
void MendRunEntry(bool start_with_windows);

}  // namespace luvek
