/*
 * Loads the built-in picture, creates the overlay from it and shows it; a standard exception on
 * the way ends in an error box, and construction still completes.
 */
#include "app/default_overlay.h"

#include "themes/builtin_theme.h"
#include "win/application.h"
#include "win/error.h"

namespace luvek {
namespace {

constexpr int kDefaultOpacity = 255;
constexpr bool kDefaultClickThrough = true;

}  // namespace

DefaultOverlay::DefaultOverlay() {
  try {
    PngImage picture;
    LoadBuiltInTheme(picture);
    overlay_ = std::make_unique<LuvekTextUIClass>(picture);
    overlay_->Show(kDefaultOpacity, kDefaultClickThrough);
  } catch (const std::exception& e) {
    // The overlay pointer is null here if loading or creation threw, but set if only Show did.
    win::ShowErrorBox(win::DescribeException(e));
  }
}

}  // namespace luvek
