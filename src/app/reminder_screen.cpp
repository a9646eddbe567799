#include "app/reminder_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/overlay_menu.h"
#include "overlay/monitors_win.h"
#include "overlay/stacking.h"
#include "overlay/step_aside_win.h"
#include "reminding/monitor_choice.h"
#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_names.h"
#include "win/application.h"
#include "win/files.h"
#include "win/screen.h"
#include "win/text.h"

namespace luvek {

ReminderScreen::ReminderScreen(Settings& settings, std::wstring themes_dir, ScreenEvents& events)
    : settings_(settings), themes_dir_(std::move(themes_dir)), events_(events) {}

void ReminderScreen::BuildAll() {
  overlays_.resize(settings_.reminders.size());
  for (std::size_t i = 0; i < settings_.reminders.size(); ++i) BuildOverlay(i);
  ready_ = true;
}

void ReminderScreen::BuildOverlay(std::size_t index) {
  overlays_[index].reset();
  if (!settings_.reminders[index].enabled) return;
  auto overlay = std::make_unique<ReminderOverlay>(
      [this](const std::wstring& text) { ReportPictureProblem(text); });
  ReminderOverlay* self = overlay.get();
  overlay->Window().SetMovedHandler([this, self] { OnOverlayMoved(self); });
  overlay->Window().SetDpiChangedHandler(
      [this, self](UINT dpi, const RECT& suggested, bool dragging) {
        OnOverlayDpiChanged(self, dpi, suggested, dragging);
      });
  overlay->Window().SetMenuHandler([this, self](POINT at) { OnOverlayMenu(self, at); });
  overlay->SetNewShowingHandler([this, self] {
    if (const auto at = IndexOf(self)) TakeNextText(*at);
  });
  overlays_[index] = std::move(overlay);
  events_.OnOverlayMade(index);
  self->Presence().SetHidden(hidden_);
  self->Presence().SetCatchUp(settings_.reminders[index].catch_up);
  self->Start(settings_.behaviour, settings_.reminders[index].schedule, events_.StartInputs(index));
  if (settings_.behaviour.hidden_from_capture) ApplyCaptureHidingTo(*self);
}

// A new reminder starts where no other one is.
void ReminderScreen::AddLast() {
  overlays_.emplace_back();
  const std::size_t index = overlays_.size() - 1;
  BuildOverlay(index);
  ReminderOverlay* added = overlays_[index].get();
  if (!added) return;
  std::vector<Rect> taken;
  for (std::size_t i = 0; i < index; ++i) {
    if (!overlays_[i]) continue;
    RECT bounds{};
    GetWindowRect(overlays_[i]->Window().Handle(), &bounds);
    taken.push_back(win::RectOf(bounds));
  }
  const RECT work = win::WorkArea();
  Reminder& stored = settings_.reminders[index];
  stored.alignment = Alignment::kWhereIPutIt;
  stored.place = FreePlaceForNewReminder(win::RectOf(work), added->GetOverlay().ShownWidth(),
                                         added->GetOverlay().ShownHeight(), taken);
}

void ReminderScreen::Remove(std::size_t index) {
  overlays_.erase(overlays_.begin() + static_cast<std::ptrdiff_t>(index));
}

ReminderOverlay* ReminderScreen::At(std::size_t index) const {
  return index < overlays_.size() ? overlays_[index].get() : nullptr;
}

std::optional<std::size_t> ReminderScreen::IndexOf(const ReminderOverlay* overlay) const {
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i].get() == overlay) return i;
  }
  return std::nullopt;
}

Overlay* ReminderScreen::GetOverlay(std::size_t index) const {
  ReminderOverlay* overlay = At(index);
  return overlay ? &overlay->GetOverlay() : nullptr;
}

bool ReminderScreen::OverlayShown(std::size_t index) const {
  const ReminderOverlay* overlay = At(index);
  return overlay && overlay->Presence().Frame().shown;
}

int ReminderScreen::OverlayAlpha(std::size_t index) const {
  const ReminderOverlay* overlay = At(index);
  return overlay ? overlay->Presence().Frame().alpha : -1;
}

std::vector<HWND> ReminderScreen::Windows() const {
  std::vector<HWND> windows;
  for (const auto& overlay : overlays_) {
    if (overlay) windows.push_back(overlay->Window().Handle());
  }
  return windows;
}

// A window opened from the tray opens on the overlay's monitor, where the user looks
// for Luvek; failing that, on the monitor that holds the cursor.
RECT ReminderScreen::WorkAreaForTrayWindow() const {
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (OverlayShown(i)) return win::WorkAreaOfWindow(overlays_[i]->Window().Handle()).work;
  }
  return win::WorkAreaUnderCursor().work;
}

// The corner of an overlay at its alignment on its monitor: the primary one as it has
// always been placed, another one within its own work area.
Point ReminderScreen::AlignedCorner(const Reminder& reminder, const Overlay& overlay,
                                    RECT& work) const {
  const std::vector<win::MonitorSummary> listed = win::Monitors();
  const std::vector<MonitorInfo> monitors = MonitorInfosOf(listed);
  POINT cursor{};
  GetCursorPos(&cursor);
  const std::optional<std::size_t> chosen =
      ChooseMonitor(reminder.monitor, monitors, {cursor.x, cursor.y});
  const int width = overlay.ShownWidth();
  const int height = overlay.ShownHeight();
  if (!chosen || listed[*chosen].primary) {
    work = win::WorkArea();
    return AlignedPlacement(reminder.alignment, win::WorkAreaWidth(), win::WorkAreaHeight(), width,
                            height);
  }
  work = listed[*chosen].area.work;
  const Point corner = AlignedPlacement(reminder.alignment, work.right - work.left,
                                        work.bottom - work.top, width, height);
  return {work.left + corner.x, work.top + corner.y};
}

// Moving an overlay onto a monitor of another DPI makes the system tell it so from
// within the move, and its picture made for that DPI changes where the others at its
// corner go: a placing asked for meanwhile is done after this one, with the sizes of
// then. A few rounds at most, should overlays keep moving each other across monitors.
void ReminderScreen::PlaceOverlays() {
  if (placing_) {
    place_again_ = true;
    return;
  }
  constexpr int kMostRounds = 3;
  placing_ = true;
  const struct Placing {
    bool& flag;
    ~Placing() { flag = false; }
  } placing{placing_};
  for (int round = 0; round < kMostRounds; ++round) {
    place_again_ = false;
    PlaceEachOverlay();
    if (!place_again_) return;
  }
}

// Sizes each overlay to its picture and places it: where the user put it, kept inside
// its monitor's work area, or at the bottom or centre right of its monitor. Overlays at
// the same corner of the same monitor are stacked; one the user put somewhere stays.
void ReminderScreen::PlaceEachOverlay() {
  struct Group {
    RECT work;
    std::vector<std::size_t> members;
    std::vector<Rect> wanted;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i]) continue;
    Overlay& overlay = overlays_[i]->GetOverlay();
    const Reminder& reminder = settings_.reminders[i];
    if (reminder.alignment == Alignment::kWhereIPutIt && reminder.place) {
      const RECT work = WorkAreaOfRememberedMonitor(reminder.place->monitor);
      const Point corner = PointForPlace(win::RectOf(work), *reminder.place, overlay.ShownWidth(),
                                         overlay.ShownHeight());
      overlay.Place(corner.x, corner.y);
      continue;
    }
    RECT work{};
    const Point corner = AlignedCorner(reminder, overlay, work);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& g) { return EqualRect(&g.work, &work); });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{work, {}, {}});
    group->members.push_back(i);
    group->wanted.push_back({corner.x, corner.y, overlay.ShownWidth(), overlay.ShownHeight()});
  }
  for (const Group& group : groups) {
    const std::vector<Point> corners = StackShownTogether(win::RectOf(group.work), group.wanted);
    for (std::size_t k = 0; k < group.members.size(); ++k) {
      overlays_[group.members[k]]->GetOverlay().Place(corners[k].x, corners[k].y);
    }
  }
}

// A drag selects "Where I put it" for that reminder and keeps the place against the
// nearest corner of the monitor the overlay was left on.
void ReminderScreen::OnOverlayMoved(ReminderOverlay* moved) {
  const std::optional<std::size_t> index = IndexOf(moved);
  if (!index) return;
  HWND window = moved->Window().Handle();
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const MonitorOfWindow monitor = MonitorOfWindowWithIdentity(window);
  const win::MonitorWorkArea& area = monitor.area;
  Reminder& reminder = settings_.reminders[*index];
  reminder.place = PlaceInWorkArea(win::RectOf(area.work), win::RectOf(bounds), monitor.identity);
  reminder.alignment = Alignment::kWhereIPutIt;
  events_.OnOverlayDragged(*index);
  // A drag that left part of it off the work area brings it back in; the others stay
  // where they are.
  Overlay& overlay = moved->GetOverlay();
  const Point corner = PointForPlace(win::RectOf(area.work), *reminder.place, overlay.ShownWidth(),
                                     overlay.ShownHeight());
  overlay.Place(corner.x, corner.y);
}

// Dragged onto a monitor of another DPI, the overlay takes the place the system
// suggests, which keeps it under the cursor, and stays in the user's hands: putting it
// back at its stored place would move it off that monitor, and back, and again.
void ReminderScreen::OnOverlayDpiChanged(ReminderOverlay* overlay, UINT dpi, const RECT& suggested,
                                         bool dragging) {
  overlay->OnDpiChanged(dpi);
  if (dragging) overlay->GetOverlay().Place(suggested.left, suggested.top);
  events_.OnOverlayRescaled(dragging);
}

void ReminderScreen::ToggleHidden() {
  if (overlays_.empty()) return;
  hidden_ = !hidden_;
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().SetHidden(hidden_);
  }
}

void ReminderScreen::FollowCatchUp(std::size_t index) {
  if (ReminderOverlay* overlay = At(index))
    overlay->Presence().SetCatchUp(settings_.reminders[index].catch_up);
}

void ReminderScreen::SetRules(const BehaviourChoices& rules) {
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().SetRules(rules);
  }
}

void ReminderScreen::ShowNow(std::int64_t now) {
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().ShowNow(now);
  }
}

bool ReminderScreen::AnswerShowing(std::size_t index, Answer answer, const PresenceInputs& inputs,
                                   int snooze_minutes) {
  ReminderOverlay* overlay = At(index);
  return overlay && overlay->Presence().Answerable() &&
         overlay->Presence().AnswerShowing(answer, inputs, snooze_minutes);
}

std::size_t ReminderScreen::AnswerShowings(Answer answer, const InputsOf& inputs) {
  std::size_t answered = 0;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i]) continue;
    if (AnswerShowing(i, answer, inputs(i), settings_.reminders[i].snooze_minutes)) ++answered;
  }
  return answered;
}

// What the user chose is carried out once the menu and the overlay's message are done
// with: a pause takes the overlay, and its window, away.
void ReminderScreen::OnOverlayMenu(ReminderOverlay* overlay, POINT at) {
  const std::optional<std::size_t> index = IndexOf(overlay);
  if (!index) return;
  const UINT command =
      ShowOverlayMenu(overlay->Window().Handle(), at, *index, settings_.reminders[*index],
                      overlay->Presence().Answerable());
  const auto* app = win::Application::Current();
  if (command != 0 && app) PostMessageW(app->Handle(), WM_COMMAND, command, 0);
}

bool ReminderScreen::ShowThemeOn(std::size_t index, const std::wstring& id) {
  std::optional<Theme> theme = LoadTheme(themes_dir_, id);
  if (!theme) return false;
  if (ReminderOverlay* overlay = At(index)) overlay->ShowTheme(std::move(*theme));
  return true;
}

// A theme that has left the folder is passed over; a reminder with no text left shows
// the built-in one.
void ReminderScreen::TakeNextText(std::size_t index) {
  Reminder& reminder = settings_.reminders[index];
  ReminderOverlay& overlay = *overlays_[index];
  if (reminder.texts.size() < 2) return;
  const std::wstring built_in = win::ToWide(kDefaultThemeId);
  const auto available = [&](std::size_t i) {
    return reminder.texts[i] == built_in ||
           win::FileExists(ThemeFilePathIn(themes_dir_, reminder.texts[i]));
  };
  const std::optional<std::size_t> next =
      overlay.rotation.Next(reminder.texts.size(), reminder.order, overlay.last_text, available);
  bool shown = false;
  if (next) {
    overlay.last_text = next;
    reminder.theme_id = reminder.texts[*next];
    try {
      shown = ShowThemeOn(index, reminder.theme_id);
    } catch (const std::exception&) {
      shown = false;
    }
  }
  if (!shown) overlay.ShowTheme(DefaultTheme());
  PlaceOverlays();
}

void ReminderScreen::ApplyCaptureHiding() {
  for (const auto& overlay : overlays_) {
    if (overlay && !ApplyCaptureHidingTo(*overlay)) return;
  }
}

// A system that cannot hide the overlays leaves them visible and says so on the page;
// false then.
bool ReminderScreen::ApplyCaptureHidingTo(ReminderOverlay& overlay) {
  if (capture_hiding_failed_) return false;
  const bool hide = settings_.behaviour.hidden_from_capture;
  if (HideFromCapture(overlay.Window().Handle(), hide) || !hide) return true;
  capture_hiding_failed_ = true;
  events_.OnCaptureHidingFailed();
  return false;
}

// Said once a run: a box at each screen change would only repeat it.
void ReminderScreen::ReportPictureProblem(const std::wstring& text) {
  if (picture_problem_reported_) return;
  picture_problem_reported_ = true;
  win::ShowMessageBox(text, MB_OK | MB_ICONWARNING);
}

}  // namespace luvek
