#pragma once

#include <optional>
#include <string>

#include "overlay/behaviour_choices.h"
#include "overlay/remembered_place.h"

namespace luvek {

inline constexpr int kMinOpacity = 50;
inline constexpr int kMaxOpacity = 255;
inline constexpr int kDefaultOpacity = 255;

// Where the overlay goes: bottom right or centre right of the primary monitor's work
// area, or where the user dragged it (bottom right until there is such a place).
enum class Alignment { kBottomRight, kCentreRight, kWhereIPutIt };

// The user's settings as the program keeps them: typed values, each already within its
// limits. Only the store (settings_store) knows their stored texts and numbers; each
// value that is missing or cannot be read is its default here.
struct Settings {
  int opacity = kDefaultOpacity;  // kMinOpacity..kMaxOpacity
  bool click_through = true;
  bool start_with_windows = true;
  bool show_splash = true;
  std::wstring theme_id = L"Default";
  Alignment alignment = Alignment::kBottomRight;
  // Where the user last dragged the overlay; none until the first drag.
  std::optional<RememberedPlace> place;
  BehaviourChoices behaviour;
  // Kept as read and written back; nothing in the program reads it.
  std::wstring status = L"0";
  bool operator==(const Settings&) const = default;
};

}  // namespace luvek
