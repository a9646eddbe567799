#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "app/crash_reports.h"
#include "app/luvek_app.h"
#include "app/remote_control.h"
#include "settings/language_win.h"
#include "settings/settings_store_win.h"
#include "themes/theme_installer_win.h"
#include "win/application.h"
#include "win/com.h"
#include "win/command_line_win.h"
#include "win/crash_dumps.h"
#include "win/error.h"
#include "win/handles.h"
#include "win/log_file.h"
#include "win/texts.h"

namespace {

// Any failure to create the mutex counts as a running instance: better one refused
// start than two overlays fighting over the same settings.
bool AnotherInstanceRuns(luvek::win::KernelHandle& mutex) {
  mutex.Reset(CreateMutexW(nullptr, TRUE, luvek::kInstanceMutexName));
  return !mutex || GetLastError() != ERROR_SUCCESS;
}

// Ends the program as a fault in it would: with an access violation, through
// std::terminate or through abort. For the tests of the crash report, and for anyone
// who wants to see one made.
constexpr wchar_t kCrashForTestSwitch[] = L"-crashfortest";
constexpr wchar_t kTerminateForTestSwitch[] = L"-terminatefortest";
constexpr wchar_t kAbortForTestSwitch[] = L"-abortfortest";

void EndAsAFaultWouldWhenAsked() {
  if (luvek::CommandLineArgCount() != 1) return;
  const std::wstring arg = luvek::CommandLineArg(1);
  if (arg == kCrashForTestSwitch) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  if (arg == kTerminateForTestSwitch) std::terminate();
  if (arg == kAbortForTestSwitch) std::abort();
}

// An installer or update that has to replace the running program ends it through the
// Restart Manager, which starts again only programs registered here. Not after a crash
// or a hang (Windows Error Reporting would start a program that crashes at once again
// and again, and the next start offers the crash report anyway), and not after a
// reboot for an update: whether Luvek starts with Windows is the user's choice, kept
// in the Run key, and a second start would only say that one is running.
void AskToBeStartedAgainAfterAnUpdate() {
  RegisterApplicationRestart(nullptr, RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT);
}

int RunProgram(const std::wstring& crash_dump_folder) {
  luvek::win::ComInit com;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES |
                                          ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS};
  InitCommonControlsEx(&controls);
  // Every box speaks the user's language, the installer's too.
  luvek::SpeakLanguage(luvek::LoadLanguageChoice());
  // Before this start has a window of the running program's class, which the running
  // one would be looked for among.
  if (const std::optional<int> told = luvek::TellRunningProgramWhenAsked()) return *told;
  // The hidden window owns every box.
  luvek::win::Application application;
  EndAsAFaultWouldWhenAsked();
  // An installation runs even while another instance holds the mutex.
  if (luvek::HandleCommandLine()) return 0;
  luvek::win::KernelHandle mutex;
  if (AnotherInstanceRuns(mutex)) {
    luvek::win::ShowMessageBox(luvek::win::Text(IDS_ALREADY_RUNNING), MB_OK | MB_ICONWARNING);
    mutex.Release();  // the end of the process frees it
    return 0;
  }
  luvek::win::Log(L"Luvek " LUVEK_SHORT_VERSION L" starts");
  AskToBeStartedAgainAfterAnUpdate();
  luvek::OfferNewCrashReport(crash_dump_folder);
  luvek::LuvekApp app(luvek::LuvekApp::StartScreens::kShown);
  app.ShowHostAtStart();
  application.Run();
  mutex.Reset();  // closed before the windows go, so a new instance may start at once
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Ready before anything else, so that a fault anywhere leaves a report.
  const std::wstring crash_dump_folder = luvek::win::CrashDumpFolder();
  luvek::win::CrashDumpWriter crash_dumps(crash_dump_folder);
  luvek::win::LogFile log(luvek::win::LogFolder());
  luvek::win::SetProgramLog(&log);
  try {
    return RunProgram(crash_dump_folder);
  } catch (const std::exception& e) {
    luvek::win::ShowErrorBox(luvek::win::DescribeException(e));
    return 0;
  }
}
