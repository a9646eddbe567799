#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "reminding/behaviour_choices.h"
#include "ui/page_ids.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the Behaviour page, also used by tests.
enum BehaviourControl : int {
  kFadeUnderCursor = kBehaviourPageIds,
  kOutOfTheWay,
  kHideFromCapture,
  kHideFromCaptureUnavailable,
  kSoundEnabled,
  kSoundChoice,
  kScreenReaders,
  kBehaviourPageIdsEnd,
};
static_assert(kBehaviourPageIdsEnd <= kTimingPageIds,
              "the Behaviour page's identifiers stay in their block");

// What the user changed on the Behaviour page: a choice for all reminders; or the user
// asks to choose a sound file.
enum class BehaviourChange { kNone, kChoices, kSoundFileWanted };

// The settings window's Behaviour page: fade under the cursor, step aside for
// full-screen programs, hide from screen capture, a sound as a scheduled showing comes
// (the system's notification sound or a file), and screen readers, for all reminders.
class BehaviourPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // Handles a command from one of the page's controls; says what the user changed.
  BehaviourChange OnCommand(int id, int code);

  BehaviourChoices Choices() const;
  // Shows the choices without reporting a change.
  void SetChoices(const BehaviourChoices& choices);
  // Asks for a WAV file with the system's open dialog; the file chosen, if any.
  std::optional<std::wstring> ChooseSoundFile() const;
  // Where the system cannot hide windows from capture, the box is unticked and
  // disabled and a note says why.
  void SetCaptureHidingAvailable(bool available);

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  // The sound list: the system's sound, the chosen file (when there is one) and a way
  // to choose another, with the sound in use selected.
  void ShowSound(const BehaviourChoices& choices);

  win::TabSheet sheet_;
  // The choices last shown, for those the page has no control for.
  BehaviourChoices shown_;
  bool filling_ = false;  // the page itself is changing the controls
};

}  // namespace luvek
