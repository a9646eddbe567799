#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace luvek::win {

// Reads a whole file. Throws Error naming the path when it cannot be opened or read,
// when it is not a file on a disk (a device such as CON, a pipe), or when it is larger
// than max_bytes; nothing is allocated for a file that is too large.
std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path, std::uint64_t max_bytes);
// The first `count` bytes of a file, fewer when it is shorter; throws as ReadWholeFile.
std::vector<std::uint8_t> ReadFileStart(const std::wstring& path, std::size_t count);

// True for a folder, or a link to one that resolves.
bool DirectoryExists(const std::wstring& path);
// True for anything that exists and is not a folder.
bool FileExists(const std::wstring& path);

// The full path of the program's own executable, however long.
std::wstring ProgramPath();

// Creates the folder and every missing folder above it. Returns false when a folder
// could not be created; throws Error for a path that cannot name a folder at all.
bool ForceDirectories(const std::wstring& path, const SECURITY_ATTRIBUTES* security = nullptr);

// ForceDirectories for a folder that every user of the machine shares: each folder
// it creates lets the local Users group change what is in it (an inheritable modify
// entry beside what the parent passes on), so that one user may replace a file
// another user put there. A folder that exists keeps its permissions.
bool ForceSharedDirectories(const std::wstring& path);

// How many fresh names a part-file is given before a write is given up: another name is
// taken only when something is already there.
inline constexpr int kPartFileTries = 4;
// A part-file's name beside `target`: "~luvek-" and 32 random hex digits, ".tmp", one that
// no list of the program shows and that nobody can guess ahead, since a link put at a
// name known in advance would lead the write elsewhere. Empty when no random bits came.
std::wstring PartFileNameBeside(const std::wstring& target);
// Whether the last error says that something already had the name asked for.
bool NameWasTaken();
// Only a complete file takes the target's name; with `overwrite` false an existing
// target is kept. The part-file goes either way.
bool MoveIntoPlace(const std::wstring& partial, const std::wstring& target, bool overwrite);
// Writes `bytes` as `target` so that a crash, a power cut or a full disk half-way leaves
// the target as it was: a new part-file beside it (nothing already at its name is opened
// or followed), flushed to the disk, then moved over the target with
// MOVEFILE_WRITE_THROUGH. False when a step failed; the part-file is gone then.
bool WriteFileAtomically(const std::vector<std::uint8_t>& bytes, const std::wstring& target,
                         bool overwrite);

// The all-users application-data folder, or empty when the system cannot give it.
std::wstring CommonAppDataFolder();
// The user's own local application-data folder (%LOCALAPPDATA%), or empty.
std::wstring LocalAppDataFolder();

}  // namespace luvek::win
