#include "win/files.h"

#include <windows.h>
#include <ntsecapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include "base/path_names.h"
#include "win/error.h"
#include "win/handles.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek::win {

namespace {

// Opened for reading while others may go on reading, writing or deleting it: a theme
// being replaced must not fail the replacement.
FileHandle OpenForReading(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowSystemError(Text(IDS_CANNOT_OPEN, {path}), GetLastError());
  // A device (CON, a pipe) could block a read for ever or never end.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw Error(Text(IDS_NOT_A_FILE, {path}));
  return file;
}

// Reads until `bytes` is full or the file ends; returns how much was read.
std::size_t ReadInto(HANDLE file, std::uint8_t* bytes, std::size_t size, const std::wstring& path) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file, bytes + done, want, &got, nullptr)) {
      ThrowSystemError(Text(IDS_CANNOT_READ, {path}), GetLastError());
    }
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  return done;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path, std::uint64_t max_bytes) {
  FileHandle file = OpenForReading(path);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size))
    ThrowSystemError(Text(IDS_CANNOT_READ, {path}), GetLastError());
  if (static_cast<std::uint64_t>(size.QuadPart) > max_bytes) {
    throw Error(Text(IDS_FILE_TOO_LARGE, {path}));
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  bytes.resize(ReadInto(file.Get(), bytes.data(), bytes.size(), path));
  return bytes;
}

std::vector<std::uint8_t> ReadFileStart(const std::wstring& path, std::size_t count) {
  FileHandle file = OpenForReading(path);
  std::vector<std::uint8_t> bytes(count);
  bytes.resize(ReadInto(file.Get(), bytes.data(), bytes.size(), path));
  return bytes;
}

bool DirectoryExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The buffer grows until the path fits, since a path cut at MAX_PATH would name some
// other program or none.
std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) ThrowSystemError(Text(IDS_OWN_PATH_UNKNOWN), GetLastError());
    // A path that filled the buffer may have been cut (older systems do not even say so).
    if (length < size) {
      path.resize(length);
      return path;
    }
    if (size >= (1u << 20)) throw Error(Text(IDS_OWN_PATH_TOO_LONG));
    path.resize(size * 2);
  }
}

namespace {

std::wstring WithoutTrailingSeparators(std::wstring path) {
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

std::wstring ParentOf(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

}  // namespace

bool ForceDirectories(const std::wstring& path, const SECURITY_ATTRIBUTES* security) {
  const std::wstring folder = WithoutTrailingSeparators(path);
  if (folder.empty()) throw Error(Text(IDS_FOLDER_NAME_EMPTY));
  if (DirectoryExists(folder)) return true;
  const std::wstring parent = ParentOf(folder);
  // A drive root ("C:") or a bare name has no parent left to create.
  if (!parent.empty() && !(parent.size() == 2 && parent[1] == L':') &&
      !ForceDirectories(parent, security)) {
    return false;
  }
  if (CreateDirectoryW(folder.c_str(), const_cast<SECURITY_ATTRIBUTES*>(security))) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return DirectoryExists(folder);
  if (error == ERROR_INVALID_NAME || error == ERROR_PATH_NOT_FOUND ||
      error == ERROR_INVALID_DRIVE || error == ERROR_BAD_PATHNAME) {
    ThrowSystemError(Text(IDS_CANNOT_CREATE_FOLDER, {path}), error);
  }
  return false;
}

std::wstring PartFileNameBeside(const std::wstring& target) {
  std::uint64_t bits[2] = {};
  if (!RtlGenRandom(bits, sizeof(bits))) return {};
  wchar_t hex[33] = {};
  swprintf(hex, 33, L"%016llx%016llx", static_cast<unsigned long long>(bits[0]),
           static_cast<unsigned long long>(bits[1]));
  return ToWide(FolderPart(ToU16(target))) + L"~luvek-" + hex + L".tmp";
}

bool NameWasTaken() {
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool MoveIntoPlace(const std::wstring& partial, const std::wstring& target, bool overwrite) {
  if (!MoveFileExW(partial.c_str(), target.c_str(),
                   (overwrite ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(partial.c_str());
    return false;
  }
  return true;
}

namespace {

// A new, empty part-file opened for writing. Nothing already at its name is opened or
// followed: a file or a link (a reparse point) there makes the creation fail, and
// another name is tried.
FileHandle CreatePartFile(const std::wstring& target, std::wstring& path) {
  for (int i = 0; i < kPartFileTries; ++i) {
    path = PartFileNameBeside(target);
    if (path.empty()) break;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file || !NameWasTaken()) return file;
  }
  return FileHandle();
}

}  // namespace

bool WriteFileAtomically(const std::vector<std::uint8_t>& bytes, const std::wstring& target,
                         bool overwrite) {
  std::wstring partial;
  {
    FileHandle file = CreatePartFile(target, partial);
    if (!file) return false;
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !FlushFileBuffers(file.Get())) {
      file.Reset();
      DeleteFileW(partial.c_str());
      return false;
    }
  }
  return MoveIntoPlace(partial, target, overwrite);
}

namespace {

std::wstring ShellFolder(int csidl) {
  wchar_t buffer[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
  return buffer;
}

}  // namespace

std::wstring CommonAppDataFolder() { return ShellFolder(CSIDL_COMMON_APPDATA); }

std::wstring LocalAppDataFolder() { return ShellFolder(CSIDL_LOCAL_APPDATA); }

// Allowed to BUILTIN\Users, inherited by files and folders below: read, write,
// execute and delete, the "Modify" of the permissions dialog. No protection flag, so
// the parent's inheritable entries still apply as well.
constexpr wchar_t kUsersMayModify[] = L"D:(A;OICI;0x1301bf;;;BU)";

namespace {

// The first folder of `path`, from the path itself up to below its drive, that exists and
// is a junction or a symbolic link; empty when none is.
std::wstring FirstLinkOnTheWay(const std::wstring& path) {
  for (std::wstring folder = WithoutTrailingSeparators(path);
       !folder.empty() && !(folder.size() == 2 && folder[1] == L':'); folder = ParentOf(folder)) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return folder;
  }
  return {};
}

}  // namespace

// A folder every user may change is made only where the path says: a link met on the way,
// which another user may have put there, would have it made, with those rights,
// wherever the link points.
bool ForceSharedDirectories(const std::wstring& path) {
  if (const std::wstring link = FirstLinkOnTheWay(path); !link.empty()) {
    throw Error(Text(IDS_SHARED_FOLDER_IS_A_LINK, {link}));
  }
  LocalMemory descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          kUsersMayModify, SDDL_REVISION_1,
          reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.Put()), nullptr)) {
    ThrowSystemError(Text(IDS_CANNOT_DESCRIBE_PERMISSIONS, {path}), GetLastError());
  }
  const SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), descriptor.Get(), FALSE};
  return ForceDirectories(path, &security);
}

}  // namespace luvek::win
