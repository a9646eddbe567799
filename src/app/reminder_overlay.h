#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "overlay/overlay_win.h"
#include "reminding/overlay_presence.h"
#include "reminding/text_rotation.h"
#include "themes/theme_catalogue_win.h"

namespace luvek {

// One reminder on the screen: its overlay window with the theme it shows, and when it
// shows (OverlayPresence). The overlay keeps the theme's stored picture; the recipe of a
// made theme is kept here, to draw the text again, sharp, at another DPI.
class ReminderOverlay {
 public:
  // Told, with a sentence for the user, when a picture cannot be shown at its DPI.
  using ProblemReport = std::function<void(const std::wstring& text)>;
  explicit ReminderOverlay(ProblemReport report_problem);
  // Called when a new showing begins, before it is drawn: the reminder may take its
  // next text then.
  void SetNewShowingHandler(std::function<void()> handler) { on_new_showing_ = std::move(handler); }

  Overlay& GetOverlay() { return overlay_; }
  OverlayWindow& Window() { return overlay_.Window(); }
  OverlayPresence& Presence() { return presence_; }
  const OverlayPresence& Presence() const { return presence_; }
  bool HasTheme() const { return !overlay_.Source().Empty(); }

  // Shows `theme` from the next drawing, made for the overlay's DPI.
  void ShowTheme(Theme theme);
  // The overlay's window was told of a new DPI: the picture is made again for it.
  void OnDpiChanged(UINT dpi);

  // Makes the window at the start's place and brings it to its first frame: drawn and
  // shown, or left off the screen while something holds the reminder back.
  void Start(const BehaviourChoices& rules, const ReminderSchedule& schedule,
             const PresenceInputs& inputs);
  // Brings the window to the presence's frame for `inputs`; draws only when the frame
  // changed, or always when `redraw`. True when the window came on the screen, which
  // also brings it to the front.
  bool Update(const PresenceInputs& inputs, bool redraw);
  // True once for each new showing (scheduled or asked for) that came on the screen since
  // the last call: screen readers may read it. Not the first at the start.
  bool TakeShowingToAnnounce();
  // True once for each showing of the schedule that came on the screen since the last
  // call (OverlayPresence::ScheduledAppearances).
  bool TakeScheduledAppearance();
  // Whether the cursor, at `cursor`, is within `margin` pixels of the window.
  bool CursorNear(POINT cursor, int margin);

 private:
  void MakePicture();
  void MakePictureAt(double scale, bool draw_again);
  void MakeWindow();
  // The DPI the picture is for: the window's, or where no window exists yet, that of the
  // monitor at its bounds.
  UINT Dpi() const;

  Overlay overlay_;
  OverlayPresence presence_;
  std::optional<ThemeRecipe> recipe_;
  // The window's DPI: its monitor's when it was made, then as the system tells of each
  // change; 0 while there is no window.
  UINT dpi_ = 0;
  // The DPI the picture was last made for.
  UINT picture_dpi_ = 0;
  ProblemReport report_problem_;
  std::function<void()> on_new_showing_;
  std::uint64_t showings_seen_ = 1;
  std::uint64_t appearances_seen_ = 0;
  std::uint64_t showing_announced_ = 1;
  bool showing_to_announce_ = false;

 public:
  // Looked at on the watch's ticks only: asking is slower than the other readings.
  bool full_screen_in_front = false;
  // Which of the reminder's texts takes the next showing.
  std::mt19937 random{static_cast<std::mt19937::result_type>(GetTickCount64())};
  TextRotation rotation{[this] { return static_cast<std::uint32_t>(random()); }};
  std::optional<std::size_t> last_text;
};

}  // namespace luvek
