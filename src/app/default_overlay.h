#pragma once

#include <memory>

#include "overlay/luvek_mark.h"

namespace luvek {

// Shows the built-in theme as the overlay with the default settings: fully opaque
// picture, click-through, at the bottom right.
class DefaultOverlay {
 public:
  DefaultOverlay();

 private:
  std::unique_ptr<LuvekTextUIClass> overlay_;
};

}  // namespace luvek
