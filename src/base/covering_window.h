#pragma once

#include <string>

namespace luvek {

// What the system tells of another program's top-level window that lies over one of
// ours, as far as the choice of going back above it needs.
struct WindowFacts {
  std::u16string class_name;
  bool tool_window = false;          // WS_EX_TOOLWINDOW
  bool no_activate = false;          // WS_EX_NOACTIVATE
  bool popup = false;                // WS_POPUP
  bool thread_in_menu_mode = false;  // its thread is tracking a menu
  bool cloaked = false;  // DWM keeps it off the screen (another desktop, a suspended app)
};

// How a window over ours bears on bringing ours back to the front, in rising weight.
enum class Cover {
  kNothing,         // not seen: nothing to go above
  kOrdinaryWindow,  // a window the user works in, which ours go back above
  kTransientPopup,  // a menu, a tooltip, a flyout: it goes by itself and stays above ours
};

// A menu, a tooltip, a window of a thread in menu mode, a tool or no-activate popup is
// transient; a cloaked window is not seen at all; any other window is ordinary.
Cover CoverOf(const WindowFacts& facts);

// What several windows over ours come to: one transient popup keeps ours where they are
// (going above anything would put them over it), else one ordinary window brings them
// back.
Cover Combined(Cover a, Cover b);

}  // namespace luvek
