#include "overlay/placement.h"

namespace luvek {

Point BottomRightPlacement(int work_width, int work_height, int width, int height) {
  return {work_width - width - kOverlayRightMargin, work_height - height};
}

}  // namespace luvek
