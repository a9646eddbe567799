/*
 * Keeps the history in a file on disk, turning it to and from text with HistoryToText and
 * HistoryFromText. Read also decides, through writable_, whether a later Write may replace the
 * file, so it should be called before the first Write. Failures to read are logged and give an
 * empty history; Write reports its own by returning false.
 */
#include "settings/history_file_win.h"

#include <windows.h>

#include <exception>
#include <string_view>
#include <vector>

#include "settings/history_text.h"
#include "win/error.h"
#include "win/files.h"
#include "win/log_file.h"

namespace luvek {
namespace {

// How many damaged lines the log names one by one; the rest are counted.
constexpr std::size_t kNamedLines = 10;

// Twelve damaged lines give the first ten numbers, then " and 2 more".
std::wstring DamagedLinesText(const std::wstring& path, const std::vector<std::size_t>& lines) {
  std::wstring text = path + (lines.size() == 1 ? L": line " : L": lines ");
  for (std::size_t i = 0; i < lines.size() && i < kNamedLines; ++i)
    text += (i == 0 ? L"" : L", ") + std::to_wstring(lines[i]);
  if (lines.size() > kNamedLines)
    text += L" and " + std::to_wstring(lines.size() - kNamedLines) + L" more";
  return text + L" could not be read and " + (lines.size() == 1 ? L"was" : L"were") + L" left out";
}

// Only the two not-found errors count as no file. With another error, such as access denied, Read
// goes on to try the file and blocks writing if that fails.
bool NothingThere(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::wstring HistoryFolder() {
  const std::wstring local = win::LocalAppDataFolder();
  return local.empty() ? std::wstring() : local + L"\\Luvek\\History";
}

History HistoryFile::Read() {
  // Each Read decides afresh; only a failed read of an existing file clears the flag.
  writable_ = true;
  const std::wstring path = Path();
  // The flag stays true here, so the first Write can create the file.
  if (NothingThere(path)) return {};
  std::vector<std::uint8_t> bytes;
  try {
    bytes = win::ReadWholeFile(path, kMaxHistoryFileBytes);
  } catch (const std::exception& e) {
    writable_ = false;
    win::Log(win::DescribeException(e));
    return {};
  }
  HistoryReading reading =
      HistoryFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!reading.damaged_lines.empty()) win::Log(DamagedLinesText(path, reading.damaged_lines));
  // A member of a local is not moved by a plain return, so without std::move the whole map would
  // be copied.
  return std::move(reading.history);
}

bool HistoryFile::Write(const History& history) {
  // An empty folder, as HistoryFolder gives when the system names none, means nothing is written.
  if (!writable_ || folder_.empty()) return false;
  try {
    if (!win::ForceDirectories(folder_)) return false;
  } catch (const std::exception&) {
    return false;
  }
  const std::string text = HistoryToText(history);
  return win::WriteFileAtomically(std::vector<std::uint8_t>(text.begin(), text.end()), Path(),
                                  true);
}

}  // namespace luvek
