#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/reminder_overlay.h"
#include "settings/settings.h"

namespace luvek {

// What the reminders on the screen tell the program, and the little they ask of it.
class ScreenEvents {
 public:
  // Reminder `index`'s overlay was just made: it takes its text for the start.
  virtual void OnOverlayMade(std::size_t index) = 0;
  // What reminder `index`'s presence reads now, for its first frame.
  virtual PresenceInputs StartInputs(std::size_t index) = 0;
  // The user dragged reminder `index` to a place of its own (the settings changed).
  virtual void OnOverlayDragged(std::size_t index) = 0;
  // An overlay's picture was made for a new DPI: it is drawn again, and placed again
  // unless the user holds it.
  virtual void OnOverlayRescaled(bool dragging) = 0;
  // This system cannot hide the overlays from screen capture.
  virtual void OnCaptureHidingFailed() = 0;

 protected:
  ~ScreenEvents() = default;
};

// The reminders on the screen: one overlay per enabled reminder, in the order of the
// settings' reminders, where they stand and stack, the text each shows next, whether
// they hide from capture and from the user ("Hide reminders"). The settings are the
// program's; a drag and a new text change them here.
class ReminderScreen {
 public:
  ReminderScreen(Settings& settings, std::wstring themes_dir, ScreenEvents& events);
  ReminderScreen(const ReminderScreen&) = delete;
  ReminderScreen& operator=(const ReminderScreen&) = delete;

  // One place per reminder, each made anew with BuildOverlay; built once at the start.
  void BuildAll();
  // Makes the overlay of reminder `index` (none for a disabled one), with its theme,
  // shown at its first frame.
  void BuildOverlay(std::size_t index);
  // A reminder added at the end: its overlay, at a place where no other one is.
  void AddLast();
  void Remove(std::size_t index);

  // Null for a disabled reminder or before the overlays were made.
  ReminderOverlay* At(std::size_t index) const;
  std::size_t Count() const { return overlays_.size(); }
  bool Empty() const { return overlays_.empty(); }
  // Asked of the system once a run.
  const std::wstring& ThemesDir() const { return themes_dir_; }
  // Built, placed and shown once.
  bool Ready() const { return ready_; }
  Overlay* GetOverlay(std::size_t index) const;
  bool OverlayShown(std::size_t index) const;
  int OverlayAlpha(std::size_t index) const;
  // The windows of every overlay, in the reminders' order.
  std::vector<HWND> Windows() const;
  // The work area of a shown overlay's monitor, or else the cursor's.
  RECT WorkAreaForTrayWindow() const;

  // Every overlay at its place: where the user put it, or at its corner of its
  // monitor, those that share a corner stacked rather than overlapping. Asked for while
  // a placing is under way, it is done again once that ends.
  void PlaceOverlays();
  // "Hide reminders" in the tray, for this run only.
  bool Hidden() const { return hidden_; }
  void ToggleHidden();
  // Shows theme `id` on reminder `index`'s overlay: false when there is no such theme.
  // Throws when its file does not decode.
  bool ShowThemeOn(std::size_t index, const std::wstring& id);
  // Every overlay hidden from screen capture or shown to it, as the settings say.
  void ApplyCaptureHiding();
  bool CaptureHidingFailed() const { return capture_hiding_failed_; }
  // Every overlay follows `rules`, or shows once now with its next text.
  void SetRules(const BehaviourChoices& rules);
  // Reminder `index`'s overlay follows its stored choice of catching up.
  void FollowCatchUp(std::size_t index);
  void ShowNow(std::int64_t now);
  // Answers reminder `index`'s showing, a Snooze for `snooze_minutes`: false when none
  // is on the screen to answer. The overlay follows at the next update.
  bool AnswerShowing(std::size_t index, Answer answer, const PresenceInputs& inputs,
                     int snooze_minutes);
  // Done or Snooze for every reminder on the screen now, each snoozed for its own length,
  // with what each one's presence reads now: how many were answered.
  using InputsOf = std::function<PresenceInputs(std::size_t index)>;
  std::size_t AnswerShowings(Answer answer, const InputsOf& inputs);
  // The theme's picture could not be shown at a DPI: said once a run.
  void ReportPictureProblem(const std::wstring& text);

 private:
  void PlaceEachOverlay();
  Point AlignedCorner(const Reminder& reminder, const Overlay& overlay, RECT& work) const;
  std::optional<std::size_t> IndexOf(const ReminderOverlay* overlay) const;
  void OnOverlayMoved(ReminderOverlay* moved);
  void OnOverlayMenu(ReminderOverlay* overlay, POINT at);
  void OnOverlayDpiChanged(ReminderOverlay* overlay, UINT dpi, const RECT& suggested,
                           bool dragging);
  // A new showing of a reminder with several texts takes the next one.
  void TakeNextText(std::size_t index);
  bool ApplyCaptureHidingTo(ReminderOverlay& overlay);

  Settings& settings_;
  const std::wstring themes_dir_;
  ScreenEvents& events_;
  std::vector<std::unique_ptr<ReminderOverlay>> overlays_;
  bool ready_ = false;
  bool hidden_ = false;
  bool placing_ = false;      // within PlaceOverlays
  bool place_again_ = false;  // asked for again meanwhile
  bool capture_hiding_failed_ = false;
  bool picture_problem_reported_ = false;
};

}  // namespace luvek
