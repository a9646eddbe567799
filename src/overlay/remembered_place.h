#pragma once

#include <optional>
#include <string>

#include "base/geometry.h"
#include "overlay/monitor_identity.h"

namespace luvek {

enum class Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// Where the user put the overlay: its distance from the nearest corner of its monitor's
// work area (inwards, edge to edge), and that monitor. Kept against the corner so that a
// change of resolution or of the taskbar keeps the overlay as near to "its" corner as it
// was.
struct RememberedPlace {
  Corner corner = Corner::kBottomRight;
  int dx = 0;
  int dy = 0;
  MonitorIdentity monitor;  // an empty device name for the primary monitor
  bool operator==(const RememberedPlace&) const = default;
};

// The place of `window` within `work`, against the corner nearest to the window's centre
// (ties go to the right and the bottom, where the overlay starts).
RememberedPlace PlaceInWorkArea(const Rect& work, const Rect& window,
                                const MonitorIdentity& monitor);

// The top-left corner for a window of the given size at the remembered place, moved so
// that the window lies wholly inside `work`; a window larger than the work area keeps its
// top-left corner in it.
Point PointForPlace(const Rect& work, const RememberedPlace& place, int width, int height);

// The same clamping for any top-left corner.
Point InsideWorkArea(const Rect& work, Point corner, int width, int height);

// The stored form, "<corner>;<dx>;<dy>;<monitor>" with the corner one of tl, tr, bl, br,
// the distances 0 to 100000 and the monitor as MonitorIdentityToText writes it (any
// text after the distances, as earlier versions wrote it, reads as a device name).
// Anything else reads as no place at all.
std::u16string PlaceToText(const RememberedPlace& place);
std::optional<RememberedPlace> PlaceFromText(const std::u16string& text);

}  // namespace luvek
