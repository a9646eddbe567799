#include "app/history_export.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "settings/history_csv.h"
#include "ui/history_texts.h"
#include "win/files.h"
#include "win/log_file.h"
#include "win/text.h"

namespace luvek {

std::u16string UserListSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SLIST, separator, 8) <= 1) return u",";
  return win::ToU16(separator);
}

bool ExportHistory(const History& history, const std::wstring& path) {
  const std::string text =
      HistoryToCsv(history.Rows(), HistoryCsvHeaderWords(), UserListSeparator());
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (win::WriteFileAtomically(bytes, path, true)) return true;
  win::Log(L"The history could not be exported to " + path);
  return false;
}

}  // namespace luvek
