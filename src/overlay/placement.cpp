#include "overlay/placement.h"

#include <algorithm>

namespace luvek {

Point BottomRightPlacement(int work_width, int work_height, int width, int height) {
  return {work_width - width - kOverlayRightMargin, work_height - height - kOverlayBottomMargin};
}

Point CenteredInWorkArea(int wa_left, int wa_top, int wa_width, int wa_height, int width,
                         int height) {
  return {std::max(wa_left, wa_left + (wa_width - width) / 2),
          std::max(wa_top, wa_top + (wa_height - height) / 2)};
}

}  // namespace luvek
