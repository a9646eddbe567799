#include "overlay/remembered_place.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace luvek {
namespace {

constexpr int kMaxDistance = 100000;
constexpr std::array<std::u16string_view, 4> kCornerNames = {u"tl", u"tr", u"bl", u"br"};

bool IsRight(Corner corner) {
  return corner == Corner::kTopRight || corner == Corner::kBottomRight;
}
bool IsBottom(Corner corner) {
  return corner == Corner::kBottomLeft || corner == Corner::kBottomRight;
}

// A plain decimal number within 0..kMaxDistance, without sign or spaces.
std::optional<int> Distance(std::u16string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value > kMaxDistance) return std::nullopt;
  return value;
}

}  // namespace

RememberedPlace PlaceInWorkArea(const Rect& work, const Rect& window,
                                const MonitorIdentity& monitor) {
  // Twice the centres, so that halves compare exactly.
  const bool right = 2 * window.x + window.width >= 2 * work.x + work.width;
  const bool bottom = 2 * window.y + window.height >= 2 * work.y + work.height;
  RememberedPlace place;
  place.corner = bottom ? (right ? Corner::kBottomRight : Corner::kBottomLeft)
                        : (right ? Corner::kTopRight : Corner::kTopLeft);
  place.dx = right ? work.x + work.width - (window.x + window.width) : window.x - work.x;
  place.dy = bottom ? work.y + work.height - (window.y + window.height) : window.y - work.y;
  place.dx = std::clamp(place.dx, 0, kMaxDistance);
  place.dy = std::clamp(place.dy, 0, kMaxDistance);
  place.monitor = monitor;
  return place;
}

Point InsideWorkArea(const Rect& work, Point corner, int width, int height) {
  corner.x = std::max(work.x, std::min(corner.x, work.x + work.width - width));
  corner.y = std::max(work.y, std::min(corner.y, work.y + work.height - height));
  return corner;
}

Point PointForPlace(const Rect& work, const RememberedPlace& place, int width, int height) {
  Point corner;
  corner.x = IsRight(place.corner) ? work.x + work.width - place.dx - width : work.x + place.dx;
  corner.y = IsBottom(place.corner) ? work.y + work.height - place.dy - height : work.y + place.dy;
  return InsideWorkArea(work, corner, width, height);
}

std::u16string PlaceToText(const RememberedPlace& place) {
  const auto number = [](int value) {
    std::u16string digits;
    const std::string text = std::to_string(std::clamp(value, 0, kMaxDistance));
    for (char c : text) digits.push_back(static_cast<char16_t>(c));
    return digits;
  };
  return std::u16string(kCornerNames[static_cast<std::size_t>(place.corner)]) + u";" +
         number(place.dx) + u";" + number(place.dy) + u";" + MonitorIdentityToText(place.monitor);
}

std::optional<RememberedPlace> PlaceFromText(const std::u16string& text) {
  std::array<std::u16string_view, 3> fields;
  std::u16string_view rest(text);
  for (auto& field : fields) {
    const std::size_t end = rest.find(u';');
    if (end == std::u16string_view::npos) return std::nullopt;
    field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
  const auto corner = std::find(kCornerNames.begin(), kCornerNames.end(), fields[0]);
  const std::optional<int> dx = Distance(fields[1]);
  const std::optional<int> dy = Distance(fields[2]);
  if (corner == kCornerNames.end() || !dx || !dy) return std::nullopt;
  RememberedPlace place;
  place.corner = static_cast<Corner>(corner - kCornerNames.begin());
  place.dx = *dx;
  place.dy = *dy;
  place.monitor = MonitorIdentityFromText(rest);
  return place;
}

}  // namespace luvek
