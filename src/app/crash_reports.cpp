#include "app/crash_reports.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "settings/settings_store_win.h"
#include "win/application.h"
#include "win/crash_dumps.h"
#include "win/registry_key.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// Whether the newest report is one the user was not told of, `seen` being the name of
// the newest one told of. The order is that of the files' times; a told-of report
// that is gone (the user deleted it) is placed by the UTC time in its name, or, for a
// name of local time, by name as it always was.
bool IsNews(const std::vector<win::CrashDump>& reports, const std::wstring& seen) {
  const win::CrashDump& newest = reports.back();
  if (newest.name == seen) return false;
  const bool seen_is_here =
      std::any_of(reports.begin(), reports.end(),
                  [&](const win::CrashDump& report) { return report.name == seen; });
  if (seen_is_here || seen.empty()) return true;
  if (const auto seen_written = win::UtcOfDumpName(seen)) return *seen_written < newest.written;
  return win::UtcOfDumpName(newest.name).has_value() || seen < newest.name;
}

}  // namespace

void OfferNewCrashReport(const std::wstring& folder) {
  if (folder.empty()) return;
  const std::vector<win::CrashDump> reports = win::CrashDumpsWithTimesIn(folder);
  if (reports.empty()) return;
  win::RegistryKey settings(HKEY_CURRENT_USER);
  if (!settings.OpenKey(kSettingsKey, true)) return;  // never asked again and again
  if (!IsNews(reports, settings.ReadString(kCrashReportSeenValue, L""))) return;
  try {
    settings.WriteString(kCrashReportSeenValue, reports.back().name);
  } catch (const std::exception&) {
    return;
  }
  if (win::ShowMessageBox(win::Text(IDS_CRASH_REPORT_OFFER), MB_YESNO | MB_ICONINFORMATION) ==
      IDYES) {
    win::OpenInShell(folder);
  }
}

}  // namespace luvek
