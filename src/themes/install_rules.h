#pragma once

#include <string>

namespace luvek {

inline constexpr char16_t kInstallSwitch[] = u"-itheme";
// Alone on the command line: make the shared themes folder and end. The setup program
// uses it, so the folder is made the one way Luvek makes it.
inline constexpr char16_t kCreateThemesFolderSwitch[] = u"-createthemesfolder";

// What one look at the arguments decides.
enum class CommandDecision {
  kNormalStart,         // no arguments: start as usual
  kEndSilently,         // end without a word; a later pass decides the same
  kInvalidParameter,    // box, then the normal start
  kFileDoesNotExist,    // box, then the normal start; also for a device name
  kInvalidFile,         // box, then the normal start
  kInstall,             // install the file, then end
  kCreateThemesFolder,  // make the themes folder, then end without a word
};

// What the decision needs to know about the file system.
class ThemeFileFacts {
 public:
  virtual ~ThemeFileFacts() = default;
  // A file, not a folder, exists at the path.
  virtual bool IsFile(const std::u16string& path) = 0;
  virtual bool HasPngSignature(const std::u16string& path) = 0;
  virtual std::u16string ThemesDir() = 0;
};

// The dispatcher's table: `count` arguments after the program's name, the first two
// of them; the first row that holds decides. The file is looked at only when the
// rows before have not decided.
CommandDecision DecideCommand(int count, const std::u16string& first, const std::u16string& second,
                              ThemeFileFacts& facts);

}  // namespace luvek
