#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/png_image.h"
#include "settings/settings.h"
#include "ui/about_page.h"
#include "ui/behaviour_page.h"
#include "ui/dialog_dpi.h"
#include "ui/history_page.h"
#include "ui/keys_page.h"
#include "ui/page_tabs.h"
#include "ui/reminders_page.h"
#include "ui/schedule_page.h"
#include "ui/settings_events.h"
#include "ui/settings_page.h"
#include "ui/timing_page.h"
#include "win/colour_scheme.h"
#include "win/handles.h"
#include "win/window.h"

namespace luvek {

inline constexpr wchar_t kSettingsCaption[] = L"Luvek";
// The setup program and its uninstaller (resources/setup/luvek.nsi) find a running Luvek
// by this class name (FindWindow), send the window WM_CLOSE, which ends Luvek as "Exit"
// does, saving its settings, and wait for its process to end before they replace or
// remove luvek.exe. Under another name they would not find it.
inline constexpr wchar_t kSettingsClassName[] = L"TLuvekSettingsUI";
// Wide enough for the eight tabs' captions in English.
inline constexpr int kSettingsClientWidth = 480;
// The pages' controls are laid out in a column this wide (their rows' places), and sit
// this far to the right on their page, in the middle of the window; in a language whose
// texts need more room, the column and the window are wider.
inline constexpr int kSettingsPageColumnWidth = 289;
inline constexpr int kSettingsPageIndent = (kSettingsClientWidth - kSettingsPageColumnWidth) / 2;
// The client area's height at 96 DPI: the tallest page's rows, with room below them
// and the tabs' strip and frame around the pages.
int SettingsClientHeight();

// The settings window: a Reminders page (see RemindersPage), a Settings page (see
// SettingsPage), a Behaviour page (see BehaviourPage), a Schedule page (see SchedulePage),
// a When page (see TimingPage), a Keys page (see KeysPage), a History page (see
// HistoryPage) and an About page (see AboutPage). The Settings and Schedule pages show the
// reminder selected on the Reminders page. It shows the settings it is given and reports
// what the user changes; the links of the About page it opens itself.
//
// The window exists from the start, hidden, since a running Luvek is found by its class;
// its pages are built a moment after the start, once the reminders are on the screen, or
// at the first call that needs them. What it is given before then, it keeps and shows
// once they are built.
class SettingsWindow : public win::Window {
 public:
  // Makes the window hidden, its pages still to be built.
  explicit SettingsWindow(SettingsEvents& events);

  // Builds the pages now, every control at its initial value and then showing what the
  // window was given; nothing when they are built.
  void BuildPages();
  bool PagesBuilt() const { return built_; }

  // Shows the window centred in `work_area` (of the monitor it should open on) and
  // wholly inside it, topmost and in front.
  void Open(const RECT& work_area);
  void Hide() { ShowWindow(Handle(), SW_HIDE); }
  bool IsOpen() const { return IsWindowVisible(Handle()) != FALSE; }

  // Shows `settings` in the controls without reporting a change: the reminders, the
  // one at `selected` (the last when there are fewer) selected and shown on the
  // Settings and Schedule pages, and every value but the theme, whose list the caller
  // fills and selects (SetThemeIds, SelectTheme). `settings.reminders` holds at least
  // one reminder; with none nothing changes.
  void Show(const Settings& settings, std::size_t selected);

  // What the controls show now (the pages built first): the reminder selected on the
  // Reminders page, its texts, ...
  std::size_t SelectedReminder();
  const std::vector<std::wstring>& Texts();
  int Opacity();
  bool ClickThrough();
  bool StartWithWindows();
  bool ShowSplash();
  BehaviourChoices Behaviour();
  ReminderSchedule Schedule();
  int SnoozeMinutes();
  bool CatchUp();

  // Beside a command's key: why it does not work, or nothing.
  void ShowHotkeyNote(HotkeyCommand command, const std::wstring& note);

  void SetCaptureHidingAvailable(bool available);

  // Replaces the theme list with "Default" and `ids`, leaving nothing selected.
  void SetThemeIds(const std::vector<std::wstring>& ids);
  // Selects the entry equal to `id` in any letter case, or nothing when none is, and
  // returns the selected entry's text (empty when nothing is selected).
  std::wstring SelectTheme(const std::wstring& id);
  // The selected entry's text, empty when nothing is selected.
  std::wstring SelectedTheme() const;
  // The preview shows `picture`, which screen readers call `name`.
  void SetPreview(const PngImage& picture, const std::wstring& name);
  // "Edit..." is offered only for a theme made from typed text.
  void SetEditable(bool editable);

  // The History page shows `history` as it is on the local day `today`.
  void ShowHistory(const History& history, LocalDate today);
  const HistoryPage& HistoryTab() const { return history_page_; }

  // A control of any page by its identifier, the pages built first.
  HWND Control(int id);
  // How far right of their rows' places the pages' controls sit, in pixels.
  int PageIndent() const { return indent_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // What the window was given while its pages were not built.
  struct Unbuilt {
    UINT dpi = 96;  // of the monitor the window is on
    std::optional<std::pair<Settings, std::size_t>> shown;
    std::vector<std::wstring> theme_ids;
    std::wstring selected_theme;
    std::optional<std::pair<PngImage, std::wstring>> preview;
    bool editable = false;
    bool capture_hiding_available = true;
    std::vector<std::pair<HotkeyCommand, std::wstring>> hotkey_notes;
  };

  void CreateFrame();
  void CreatePages(UINT monitor_dpi);
  // Shows in the new pages what the window was given before.
  void ShowUnbuilt(Unbuilt given);
  HWND Find(int id) const;
  BehaviourChoices Choices() const { return timing_page_.Choices(behaviour_page_.Choices()); }
  // Sizes and places the controls for `dpi`, in a font of that DPI; the window's own
  // size is OuterSizeFor(dpi), set by the caller.
  void Layout(UINT dpi);
  SIZE OuterSizeFor(UINT dpi) const;
  RelayoutForDpi Relayout();
  // Moves each page's controls `indent` pixels right of their rows' places, into the
  // middle of the page.
  void IndentPages(int indent);
  // The colours Windows asks for now, on every control, the title bar and the pictures.
  void FollowColourScheme();
  void OnCommand(int id, int code);
  void OnRemindersRequest(RemindersRequest request);
  void OnProgramsRequested(std::size_t index);
  void OnHistoryRequest(HistoryRequest request);
  // The History page came in sight: whoever listens gives it the history as it is now.
  void ReportHistoryShown();

  SettingsEvents& events_;
  bool built_ = false;
  Unbuilt unbuilt_;
  UINT dpi_ = 96;
  int client_width_ = kSettingsClientWidth;  // at dpi_, as laid out
  int indent_ = kSettingsPageIndent;
  win::GdiObject font_;
  win::SchemeColours colours_;
  PageTabs tabs_;
  RemindersPage reminders_page_;
  SettingsPage settings_page_;
  BehaviourPage behaviour_page_;
  SchedulePage schedule_page_;
  TimingPage timing_page_;
  KeysPage keys_page_;
  HistoryPage history_page_;
  AboutPage about_page_;
};

}  // namespace luvek
