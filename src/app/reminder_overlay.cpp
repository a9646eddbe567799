#include "app/reminder_overlay.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "themes/theme_renderer_win.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/texts.h"

namespace luvek {

ReminderOverlay::ReminderOverlay(ProblemReport report_problem)
    : report_problem_(std::move(report_problem)) {}

// A made theme is drawn again from its recipe at the overlay's DPI, so its text is
// sharp; any other picture is resampled. Both happen once per picture and DPI.
void ReminderOverlay::ShowTheme(Theme theme) {
  overlay_.Window().SetSpokenText(SpokenTextOf(theme));
  overlay_.SetSource(std::move(theme.picture));
  recipe_ = std::move(theme.recipe);
  MakePicture();
}

void ReminderOverlay::OnDpiChanged(UINT dpi) {
  dpi_ = dpi;
  MakePicture();
}

// A picture too large for the system at this DPI (a big theme at 250 %) is shown
// smaller, and failing that at its stored size; the user is told. It is made here,
// once, so that no later drawing fails again on every tick.
void ReminderOverlay::MakePicture() {
  const UINT dpi = Dpi();
  picture_dpi_ = dpi;
  const double scale = win::ScaleOf(dpi);
  std::vector<double> scales{scale};
  if (scale > 1.0) scales.push_back((1.0 + scale) / 2);
  if (scale != 1.0) scales.push_back(1.0);
  // Only a theme that this machine draws as its picture shows it is drawn again.
  const PngImage& stored = overlay_.Source();
  const bool draw_again =
      scale != 1.0 && recipe_ && CanDrawAgain(*recipe_, stored.Width(), stored.Height());
  std::wstring failure;
  for (const double tried : scales) {
    try {
      MakePictureAt(tried, draw_again);
      if (tried != scale) {
        report_problem_(win::Text(IDS_THEME_SHOWN_SMALLER));
      }
      return;
    } catch (const std::exception& e) {
      failure = win::DescribeException(e);
    }
  }
  overlay_.ShowDrawn(PngImage{});
  report_problem_(win::Text(IDS_THEME_CANNOT_BE_SHOWN, {failure}));
}

void ReminderOverlay::MakePictureAt(double scale, bool draw_again) {
  if (scale != 1.0 && draw_again) {
    try {
      const RenderedTheme rendered = RenderRecipe(*recipe_, scale);
      if (!rendered.Empty()) {
        overlay_.ShowDrawn(ToPngImage(rendered));
        overlay_.Prepare();
        return;
      }
    } catch (const std::exception&) {
      // GDI+ failed, or the drawing is too large: the stored picture, resampled.
    }
  }
  overlay_.ShowSourceAt(scale);
  overlay_.Prepare();
}

// The system's DPI is the primary monitor's at sign-in, which a dock, an undock or a
// change of scaling since leaves behind; each monitor has its own.
UINT ReminderOverlay::Dpi() const {
  if (dpi_ != 0) return dpi_;
  const OverlayWindow& window = overlay_.Window();
  const RECT bounds{window.Left(), window.Top(), window.Left() + std::max(window.Width(), 1),
                    window.Top() + std::max(window.Height(), 1)};
  return win::MonitorDpi(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST));
}

// The system tells a window of its DPI only when it changes: one made on a monitor of
// another DPI than its picture's takes a picture made for that one.
void ReminderOverlay::MakeWindow() {
  overlay_.Window().SetSize(overlay_.ShownWidth(), overlay_.ShownHeight());
  overlay_.MoveToBottomRight();
  HWND window = overlay_.Window().Handle();
  dpi_ = win::MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
  if (dpi_ == picture_dpi_ || !HasTheme()) return;
  MakePicture();
  overlay_.Window().SetSize(overlay_.ShownWidth(), overlay_.ShownHeight());
  overlay_.MoveToBottomRight();
}

// A reminder held back from the start stays off the screen; Update shows it once
// nothing holds it back, as any showing.
void ReminderOverlay::Start(const BehaviourChoices& rules, const ReminderSchedule& schedule,
                            const PresenceInputs& inputs) {
  const PresenceFrame first = presence_.Start(rules, schedule, inputs);
  MakeWindow();
  if (first.shown) overlay_.Show(first.alpha, first.click_through);
}

bool ReminderOverlay::Update(const PresenceInputs& inputs, bool redraw) {
  const PresenceFrame before = presence_.Frame();
  const PresenceFrame after = presence_.Update(inputs);
  if (presence_.Showings() != showings_seen_) {
    showings_seen_ = presence_.Showings();
    if (on_new_showing_) {
      on_new_showing_();
      redraw = true;  // its picture may have changed
    }
  }
  // A showing that comes on the screen, which screen readers may read out.
  if (!before.shown && after.shown && presence_.Showings() != showing_announced_) {
    showing_announced_ = presence_.Showings();
    showing_to_announce_ = true;
  }
  if (!after.shown) {
    if (before.shown) overlay_.Hide();
    return false;
  }
  if (redraw || !before.shown || after != before) overlay_.Draw(after.alpha, after.click_through);
  if (before.shown) return false;
  overlay_.Window().Show();
  return true;
}

bool ReminderOverlay::TakeShowingToAnnounce() { return std::exchange(showing_to_announce_, false); }

bool ReminderOverlay::TakeScheduledAppearance() {
  if (presence_.ScheduledAppearances() == appearances_seen_) return false;
  appearances_seen_ = presence_.ScheduledAppearances();
  return true;
}

bool ReminderOverlay::CursorNear(POINT cursor, int margin) {
  if (!overlay_.Window().HasHandle()) return false;
  RECT bounds{};
  GetWindowRect(overlay_.Window().Handle(), &bounds);
  InflateRect(&bounds, margin, margin);
  return PtInRect(&bounds, cursor) != FALSE;
}

}  // namespace luvek
