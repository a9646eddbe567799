#include "win/log_file.h"

#include <cstdio>
#include <string>
#include <utility>

#include "win/files.h"
#include "win/handles.h"

namespace luvek::win {
namespace {

LogFile* g_log = nullptr;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
  }
  return utf8;
}

// One record a line: the line breaks of a message become spaces.
std::string Record(const std::wstring& line) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%04u-%02u-%02u %02u:%02u:%02u  ", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond);
  std::string record = stamp + Utf8(line);
  for (char& c : record) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return record + "\r\n";
}

std::uint64_t SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

LogFile::LogFile(std::wstring folder) : folder_(std::move(folder)) {}

void LogFile::Write(const std::wstring& line) {
  if (folder_.empty() || !ForceDirectories(folder_)) return;
  const std::string record = Record(line);
  if (SizeOf(Path()) + record.size() > kFileLimitBytes) {
    MoveFileExW(Path().c_str(), OlderPath().c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  FileHandle file(CreateFileW(Path().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

std::wstring LogFolder() {
  const std::wstring local = LocalAppDataFolder();
  return local.empty() ? std::wstring() : local + L"\\Luvek\\Logs";
}

void SetProgramLog(LogFile* log) { g_log = log; }

void Log(const std::wstring& line) {
  if (g_log) g_log->Write(line);
}

}  // namespace luvek::win
