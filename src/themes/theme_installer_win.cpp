#include "themes/theme_installer_win.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <exception>

#include "base/path_names.h"
#include "themes/install_rules.h"
#include "themes/theme_catalogue_win.h"
#include "win/application.h"
#include "win/command_line_win.h"
#include "win/error.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/log_file.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr UINT kErrorBox = MB_OK | MB_ICONERROR | MB_SYSTEMMODAL;
constexpr UINT kInformationBox = MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL;
constexpr UINT kReplaceQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47,
                                                       0x0D, 0x0A, 0x1A, 0x0A};

int ShowInstallerBox(const std::wstring& text, UINT flags) {
  return win::ShowMessageBox(text, win::Text(IDS_INSTALLER_CAPTION), flags);
}

// The messages waiting in the queue, so that nothing stays unanswered while a box
// or the copy holds the thread.
void DispatchWaitingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class RealThemeFileFacts : public ThemeFileFacts {
 public:
  bool IsFile(const std::u16string& path) override { return win::FileExists(win::ToWide(path)); }
  bool HasPngSignature(const std::u16string& path) override {
    return luvek::HasPngSignature(win::ToWide(path));
  }
  std::u16string ThemesDir() override { return win::ToU16(luvek::ThemesDir()); }
};

// The source copied to a new part-file, as WriteFileAtomically makes one; the copy never
// replaces what is at its name. Empty when it could not be made.
std::wstring CopyToPartFile(const std::wstring& source, const std::wstring& target) {
  for (int i = 0; i < win::kPartFileTries; ++i) {
    const std::wstring path = win::PartFileNameBeside(target);
    if (path.empty()) break;
    if (CopyFileExW(source.c_str(), path.c_str(), nullptr, nullptr, nullptr,
                    COPY_FILE_FAIL_IF_EXISTS)) {
      return path;
    }
    if (!win::NameWasTaken()) break;
  }
  return {};
}

}  // namespace

bool HandleCommandLine() {
  const int count = CommandLineArgCount();
  if (count == 0) return false;
  const std::u16string first = win::ToU16(CommandLineArg(1));
  const std::u16string second = win::ToU16(CommandLineArg(2));
  RealThemeFileFacts facts;
  // One pass per argument; each looks at the same two arguments, so only a silent
  // end lets a later pass run.
  for (int pass = 0; pass < count; ++pass) {
    switch (DecideCommand(count, first, second, facts)) {
      case CommandDecision::kNormalStart:
        return false;
      case CommandDecision::kEndSilently:
        break;
      case CommandDecision::kInvalidParameter:
        ShowInstallerBox(win::Text(IDS_INVALID_PARAMETER), kErrorBox);
        return false;
      case CommandDecision::kFileDoesNotExist:
        ShowInstallerBox(win::Text(IDS_FILE_DOES_NOT_EXIST), kErrorBox);
        return false;
      case CommandDecision::kInvalidFile:
        ShowInstallerBox(win::Text(IDS_INVALID_FILE), kErrorBox);
        return false;
      case CommandDecision::kInstall:
        InstallTheme(win::ToWide(second));
        return true;
      case CommandDecision::kCreateThemesFolder:
        // Asked by a setup, which waits for the end: nothing is shown, what failed is
        // logged, and the next start tries again and says so.
        try {
          CreateThemesFolder();
        } catch (const std::exception& e) {
          win::Log(win::DescribeException(e));
        }
        return true;
    }
  }
  return true;
}

bool HasPngSignature(const std::wstring& path) {
  std::array<std::uint8_t, kPngSignature.size()> start{};
  // Other readers (a picture viewer, the search indexer, a preview pane) are no
  // reason to refuse a theme; a file that someone is still writing is.
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.Get()) != FILE_TYPE_DISK) return false;
  DWORD filled = 0;
  while (filled < start.size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), start.data() + filled, static_cast<DWORD>(start.size() - filled),
                  &got, nullptr) ||
        got == 0) {
      break;
    }
    filled += got;
  }
  return start == kPngSignature;
}

// The copy is made beside the target under a name the theme list never shows, and
// only a complete copy takes the target's name: a copy that fails half-way (a full
// disk, a source that goes away) leaves an installed theme as it was.
bool CopyThemeFile(const std::wstring& source, const std::wstring& target, bool overwrite) {
  const std::wstring partial = CopyToPartFile(source, target);
  if (partial.empty()) return false;
  // The copy takes the source's attributes; a read-only bit (a theme from a CD, a
  // download folder that marks files so) would block the next replacement, and the
  // clean-up below.
  const DWORD attributes = GetFileAttributesW(partial.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetFileAttributesW(partial.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  return win::MoveIntoPlace(partial, target, overwrite);
}

bool WriteThemeFile(const std::vector<std::uint8_t>& bytes, const std::wstring& target,
                    bool overwrite) {
  return win::WriteFileAtomically(bytes, target, overwrite);
}

bool InstallTheme(const std::wstring& path) {
  try {
    DispatchWaitingMessages();
    const std::u16string name = NamePart(win::ToU16(path));
    const std::wstring target = ThemesDir() + win::ToWide(name);
    const bool installed = win::FileExists(target);
    if (installed && ShowInstallerBox(win::Text(IDS_ALREADY_INSTALLED, {win::ToWide(name)}),
                                      kReplaceQuestion) != IDYES) {
      return false;
    }
    // Without the user's Yes nothing is replaced, not even a theme that another
    // installer put there while this one was checking.
    if (!CopyThemeFile(path, target, installed)) {
      ShowInstallerBox(win::Text(IDS_NOT_INSTALLED, {win::ToWide(name)}), kErrorBox);
      return false;
    }
    ShowInstallerBox(win::Text(IDS_INSTALLED, {win::ToWide(name)}), kInformationBox);
    DispatchWaitingMessages();
    return true;
  } catch (const std::exception&) {
    ShowInstallerBox(win::Text(IDS_THEME_CORRUPTED), kErrorBox);
    return false;
  }
}

}  // namespace luvek
