#include "in_process_program.h"

#include "gui_helpers.h"
#include "process_helpers.h"
#include "win/application.h"
#include "win/controls.h"

namespace luvek::test {

ErrorBoxWatch::ErrorBoxWatch() {
  thread_ = std::thread([this] {
    while (!stop_) {
      for (HWND window : TopLevelWindowsOf(GetCurrentProcessId())) {
        if (ClassNameOf(window) != L"#32770" || !IsWindowVisible(window)) continue;
        if (!answered_.insert(window).second) continue;
        const std::wstring text = WindowText(GetDlgItem(window, 0xFFFF));
        {
          std::lock_guard<std::mutex> hold(text_lock_);
          last_text_ = text;
        }
        ++count_;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
      Sleep(50);
    }
  });
}

ErrorBoxWatch::~ErrorBoxWatch() {
  stop_ = true;
  thread_.join();
}

std::wstring ErrorBoxWatch::LastText() const {
  std::lock_guard<std::mutex> hold(text_lock_);
  return last_text_;
}

InProcessProgram::InProcessProgram() {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  app_ = std::make_unique<LuvekApp>(LuvekApp::StartScreens::kSkipped);
}

InProcessProgram::~InProcessProgram() = default;

HWND InProcessProgram::Control(int id) const { return app_->Window().Control(id); }

void InProcessProgram::Choose(int index) const {
  HWND list = Control(kThemeList);
  win::SetComboSelection(list, index);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kThemeList, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

void InProcessProgram::DropDown() const {
  HWND list = Control(kThemeList);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kThemeList, CBN_DROPDOWN),
               reinterpret_cast<LPARAM>(list));
}

int InProcessProgram::IndexOf(const std::wstring& entry) const {
  HWND list = Control(kThemeList);
  for (int i = 0; i < win::ComboItemCount(list); ++i) {
    if (win::ComboItemText(list, i) == entry) return i;
  }
  return -1;
}

void InProcessProgram::SetOpacity(int position) const {
  HWND tracker = Control(kOpacityTracker);
  SendMessageW(tracker, TBM_SETPOS, TRUE, position);
  SendMessageW(GetParent(tracker), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
               reinterpret_cast<LPARAM>(tracker));
}

void InProcessProgram::Open() const {
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuAppSettings, 0);
}

void InProcessProgram::CloseToTray() const { SendMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }

}  // namespace luvek::test
