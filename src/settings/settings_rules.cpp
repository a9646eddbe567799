#include "settings/settings_rules.h"

#include <algorithm>
#include <cstdint>

#include "overlay/placement.h"

namespace luvek {
namespace {

// Round-half-to-even of n / 2, for any sign of n.
int HalfRoundedToEven(int n) {
  const int floor_half = (n >= 0) ? n / 2 : -((-n + 1) / 2);
  const bool tie = (n % 2) != 0;
  if (!tie) return floor_half;
  return (floor_half % 2 == 0) ? floor_half : floor_half + 1;
}

}  // namespace

int OpacityFromText(const std::u16string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return kDefaultOpacity;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return kDefaultOpacity;
    value = value * 10 + (text[i] - u'0');
    if (value > INT32_MAX + std::int64_t{1}) return kDefaultOpacity;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return kDefaultOpacity;
  return static_cast<int>(std::clamp<std::int64_t>(value, kMinOpacity, kMaxOpacity));
}

std::u16string OpacityToText(int opacity) {
  const std::string digits = std::to_string(opacity);
  return std::u16string(digits.begin(), digits.end());
}

Alignment AlignmentFromText(const std::u16string& text) {
  if (text == u"cr") return Alignment::kCentreRight;
  if (text == u"user") return Alignment::kWhereIPutIt;
  return Alignment::kBottomRight;
}

std::u16string AlignmentToText(Alignment alignment) {
  switch (alignment) {
    case Alignment::kCentreRight:
      return u"cr";
    case Alignment::kWhereIPutIt:
      return u"user";
    case Alignment::kBottomRight:
      break;
  }
  return u"br";
}

Point AlignedPlacement(Alignment alignment, int work_width, int work_height, int width,
                       int height) {
  if (alignment == Alignment::kCentreRight) {
    return {work_width - width - kOverlayRightMargin,
            HalfRoundedToEven(work_height) - HalfRoundedToEven(height)};
  }
  return BottomRightPlacement(work_width, work_height, width, height);
}

}  // namespace luvek
