#include "overlay/stacking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "overlay/placement.h"

namespace luvek {
namespace {

std::int64_t Right(const Rect& rect) { return std::int64_t{rect.x} + rect.width; }
std::int64_t Bottom(const Rect& rect) { return std::int64_t{rect.y} + rect.height; }

// Sharing at least one pixel; rectangles that only touch do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < Right(b) && b.x < Right(a) && a.y < Bottom(b) && b.y < Bottom(a);
}

bool FitsVertically(const Rect& work, const Rect& slot) {
  return slot.y >= work.y && Bottom(slot) <= Bottom(work);
}

bool Inside(const Rect& work, const Rect& slot) {
  return slot.x >= work.x && Right(slot) <= Right(work) && FitsVertically(work, slot);
}

// Moves the slot up (or down) until it covers none of `others`, each step just past the
// ones it covers, kStackGap apart; none once it would leave the work area. Every step
// moves it strictly one way, so the walk ends.
std::optional<Rect> Climb(const Rect& work, Rect slot, const std::vector<Rect>& others, bool down) {
  while (FitsVertically(work, slot)) {
    std::optional<std::int64_t> top, bottom;
    for (const Rect& other : others) {
      if (!Overlap(slot, other)) continue;
      top = std::min(top.value_or(other.y), std::int64_t{other.y});
      bottom = std::max(bottom.value_or(Bottom(other)), Bottom(other));
    }
    if (!top) return slot;
    const std::int64_t y = down ? *bottom + kStackGap : *top - kStackGap - slot.height;
    if (y < work.y || y > Bottom(work)) return std::nullopt;
    slot.y = static_cast<int>(y);
  }
  return std::nullopt;
}

bool IsRight(Corner corner) {
  return corner == Corner::kTopRight || corner == Corner::kBottomRight;
}
bool IsBottom(Corner corner) {
  return corner == Corner::kBottomLeft || corner == Corner::kBottomRight;
}

Rect FirstSlot(const Rect& work, Corner corner, int width, int height) {
  const int x = IsRight(corner) ? work.x + work.width - kOverlayRightMargin - width
                                : work.x + kOverlayRightMargin;
  const int y = IsBottom(corner) ? work.y + work.height - kOverlayBottomMargin - height
                                 : work.y + kOverlayBottomMargin;
  return {x, y, width, height};
}

RememberedPlace PlaceAt(const Rect& work, Corner corner, const Rect& slot) {
  RememberedPlace place;
  place.corner = corner;
  place.dx = IsRight(corner) ? work.x + work.width - (slot.x + slot.width) : slot.x - work.x;
  place.dy = IsBottom(corner) ? work.y + work.height - (slot.y + slot.height) : slot.y - work.y;
  return place;
}

}  // namespace

RememberedPlace FreePlaceForNewReminder(const Rect& work, int width, int height,
                                        const std::vector<Rect>& taken) {
  constexpr std::array<Corner, 4> kCornersInTurn = {Corner::kBottomRight, Corner::kTopRight,
                                                    Corner::kBottomLeft, Corner::kTopLeft};
  for (Corner corner : kCornersInTurn) {
    const Rect first = FirstSlot(work, corner, width, height);
    if (!Inside(work, first)) continue;
    if (const auto slot = Climb(work, first, taken, !IsBottom(corner))) {
      return PlaceAt(work, corner, *slot);
    }
  }
  const Corner fallback = Corner::kBottomRight;
  return PlaceAt(work, fallback, FirstSlot(work, fallback, width, height));
}

std::vector<Point> StackShownTogether(const Rect& work, const std::vector<Rect>& wanted) {
  std::vector<Rect> shown;
  shown.reserve(wanted.size());
  for (const Rect& rect : wanted) {
    const bool covers = std::any_of(shown.begin(), shown.end(),
                                    [&](const Rect& other) { return Overlap(rect, other); });
    if (!covers) {
      shown.push_back(rect);
      continue;
    }
    const Point inside = InsideWorkArea(work, {rect.x, rect.y}, rect.width, rect.height);
    const Rect start{inside.x, inside.y, rect.width, rect.height};
    // Twice the centres, so that halves compare exactly; the middle goes up, as from
    // the bottom corners where reminders start.
    const bool upper_half =
        std::int64_t{2} * rect.y + rect.height < std::int64_t{2} * work.y + work.height;
    std::optional<Rect> moved = Climb(work, start, shown, upper_half);
    if (!moved) moved = Climb(work, start, shown, !upper_half);
    shown.push_back(moved.value_or(start));
  }
  std::vector<Point> corners;
  corners.reserve(shown.size());
  for (const Rect& rect : shown) corners.push_back({rect.x, rect.y});
  return corners;
}

}  // namespace luvek
