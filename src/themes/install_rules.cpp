#include "themes/install_rules.h"

#include "base/path_names.h"
#include "themes/theme_names.h"

namespace luvek {

CommandDecision DecideCommand(int count, const std::u16string& first, const std::u16string& second,
                              ThemeFileFacts& facts) {
  if (count <= 0) return CommandDecision::kNormalStart;
  if (count == 1) {
    return first == kCreateThemesFolderSwitch ? CommandDecision::kCreateThemesFolder
                                              : CommandDecision::kEndSilently;
  }
  if (first != kInstallSwitch) return CommandDecision::kInvalidParameter;
  // A device name opens a device, not a file, both where it is read and where the
  // copy would be written.
  if (IsReservedDeviceName(NamePart(second)) || !facts.IsFile(second)) {
    return CommandDecision::kFileDoesNotExist;
  }
  if (ExtensionOf(second) != kThemeExtension) return CommandDecision::kEndSilently;
  if (!facts.HasPngSignature(second)) return CommandDecision::kInvalidFile;
  if (SameFolderIgnoringAsciiCase(FolderPart(second), facts.ThemesDir())) {
    return CommandDecision::kEndSilently;
  }
  return CommandDecision::kInstall;
}

}  // namespace luvek
