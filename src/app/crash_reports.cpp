/*
 * Compares the last crash dump listed for the folder with the name kept in the registry, and
 * offers to open the folder only when that dump sorts after it.
 */
#include "app/crash_reports.h"

#include <windows.h>

#include <vector>

#include "settings/settings_store_win.h"
#include "win/application.h"
#include "win/crash_dumps.h"
#include "win/registry_key.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {

void OfferNewCrashReport(const std::wstring& folder) {
  if (folder.empty()) return;
  const std::vector<std::wstring> reports = win::CrashDumpsIn(folder);
  if (reports.empty()) return;
  win::RegistryKey settings(HKEY_CURRENT_USER);
  if (!settings.OpenKey(kSettingsKey, true)) return;  // never asked again and again
  // This compares text, so it relies on names that sort by age and on a list that ends with the
  // newest.
  if (settings.ReadString(kCrashReportSeenValue, L"") >= reports.back()) return;
  try {
    settings.WriteString(kCrashReportSeenValue, reports.back());
  } catch (const std::exception&) {
    // Without a stored name the same report would be offered at the next start, so the box is
    // skipped.
    return;
  }
  if (win::ShowMessageBox(win::Text(IDS_CRASH_REPORT_OFFER), MB_YESNO | MB_ICONINFORMATION) == IDYES) {
    win::OpenInShell(folder);
  }
}

}  // namespace luvek
