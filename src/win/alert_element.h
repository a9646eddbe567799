#pragma once

#include <windows.h>

#include <string>

#include "win/com.h"

struct IRawElementProviderSimple;

namespace luvek::win {

// A window that speaks to screen readers as an alert with a name: through MSAA (its
// client object, ROLE_SYSTEM_ALERT) and UI Automation (a provider of its own, with the
// name, the "alert" role and assertive live setting), and that can ask them to read its
// text now. UI Automation's functions are looked up by name, so the program still starts
// where Windows has fewer of them.
//
// The element lives no longer than its window: its owner ends it at WM_DESTROY at the
// latest. UI Automation then lets go of the provider, which a screen reader would
// otherwise keep for every overlay that was made anew.
class AlertElement {
 public:
  explicit AlertElement(HWND window);
  AlertElement(const AlertElement&) = delete;
  AlertElement& operator=(const AlertElement&) = delete;
  ~AlertElement();

  void SetName(const std::wstring& name);
  const std::wstring& Name() const;

  // For the window's WM_GETOBJECT: true, with the answer in `result`, for a request of
  // UI Automation's.
  bool AnswerGetObject(WPARAM wparam, LPARAM lparam, LRESULT& result);

  // Asks screen readers to read the name now: UI Automation's notification where Windows
  // has it (10, 1709 and later), and the system alert event for the others.
  void Announce();

 private:
  class Provider;
  // Tells UI Automation that the window goes and that its clients are to let go of the
  // provider (Windows 8 and later); needed only where UI Automation was given it.
  void DisconnectFromUiAutomation();

  HWND window_;
  Provider* provider_;
  bool given_to_ui_automation_ = false;
};

}  // namespace luvek::win
