#pragma once

#include <vector>

#include "base/geometry.h"
#include "overlay/remembered_place.h"

namespace luvek {

// Space left between reminders stacked at one corner of a work area.
inline constexpr int kStackGap = 8;

// Where a new reminder of the given size starts so that it covers none of the `taken`
// overlays. The corners are tried in turn: bottom right, top right, bottom left, top
// left, each first at the overlay's margins (kOverlayRightMargin from the side,
// kOverlayBottomMargin from the bottom or the top), then climbing away from the corner
// (up from a bottom corner, down from a top one), each step just past the taken overlays
// the slot would cover, kStackGap apart, while the slot stays wholly in the work area; a
// gap left by a removed reminder is filled first. When no corner has room (or the overlay
// is larger than the work area), the bottom-right slot: it then covers another one, which
// is better than starting off the screen. The place is kept against the corner it was
// found at, so a change of resolution keeps the stack; its monitor is left for the
// caller to fill in.
RememberedPlace FreePlaceForNewReminder(const Rect& work, int width, int height,
                                        const std::vector<Rect>& taken);

// The top-left corners of overlays shown at the same moment, moved apart. In the order
// given: one that covers none of those before it (where they were moved) stays as it
// is; one that does is moved up past them, kStackGap apart (down when its centre lies in
// the upper half of the work area), and kept wholly in the work area. When that way has
// no room, the other way is tried; when neither has, it stays where it was, only moved
// into the work area.
std::vector<Point> StackShownTogether(const Rect& work, const std::vector<Rect>& wanted);

}  // namespace luvek
