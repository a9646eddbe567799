#include "overlay/full_screen.h"

namespace luvek {
namespace {

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

}  // namespace

ShellStateMeaning MeaningOfShellState(ShellNotificationState state) {
  switch (state) {
    case ShellNotificationState::kNotPresent:
      return {true, UserActivity::kOther};
    case ShellNotificationState::kBusy:
      return {false, UserActivity::kBusy};
    case ShellNotificationState::kRunningDirect3dFullScreen:
      return {false, UserActivity::kDirect3dFullScreen};
    case ShellNotificationState::kPresentationMode:
      return {true, UserActivity::kPresentation};
    case ShellNotificationState::kQuietTime:
      return {true, UserActivity::kOther};
    default:
      return {};
  }
}

bool FullScreenProgramInFront(UserActivity activity, const ForegroundWindow& foreground) {
  if (activity == UserActivity::kPresentation) return true;
  if (!foreground.exists || foreground.is_shell_or_ours || !foreground.on_overlays_monitor)
    return false;
  if (activity == UserActivity::kBusy || activity == UserActivity::kDirect3dFullScreen) return true;
  if (foreground.has_frame) return false;
  return foreground.monitor.width > 0 && foreground.monitor.height > 0 &&
         Covers(foreground.bounds, foreground.monitor);
}

}  // namespace luvek
