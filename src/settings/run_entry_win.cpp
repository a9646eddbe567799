#include "settings/run_entry_win.h"

#include <windows.h>

#include <string>

#include "base/command_line.h"
#include "settings/settings_store_win.h"
#include "win/files.h"
#include "win/registry_key.h"
#include "win/text.h"

namespace luvek {
namespace {

// The program an entry starts: its first argument as Windows splits a command line,
// quoted or not, with the environment's variables of an expandable value filled in.
std::wstring ProgramOfEntry(const std::wstring& entry) {
  std::wstring expanded(32767, L'\0');
  const DWORD units = ExpandEnvironmentStringsW(entry.c_str(), expanded.data(), 32767);
  expanded.resize(units > 0 && units <= 32767 ? units - 1 : 0);
  const std::u16string line = win::ToU16(units > 0 && units <= 32767 ? expanded : entry);
  const char16_t* cursor = line.c_str();
  int length = 0;
  const char16_t* start = cursor;
  if (!NextCommandLineArg(start, nullptr, &length) || length == 0) return {};
  std::u16string program(static_cast<std::size_t>(length), u'\0');
  NextCommandLineArg(cursor, program.data(), &length);
  return win::ToWide(program);
}

}  // namespace

void MendRunEntry(bool start_with_windows) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kRunKey, false)) return;
  const std::wstring entry = registry.ReadString(kRunValueName, L"");
  if (entry.empty()) return;
  const std::wstring program = ProgramOfEntry(entry);
  if (!program.empty() && win::FileExists(program)) return;
  try {
    if (start_with_windows) {
      registry.WriteString(kRunValueName, RunEntryForProgram());
    } else {
      registry.DeleteValue(kRunValueName);
    }
  } catch (const std::exception&) {
    // Left as it was: the next save writes the entry again.
  }
}

}  // namespace luvek
