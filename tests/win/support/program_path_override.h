#pragma once

#include <windows.h>
#include <winternl.h>

#include <string>
#include <utility>

namespace luvek::test {

// Makes the loader report `path` as this program's file while it lives. Wine (like
// Windows without long-path support) starts no program from a path of MAX_PATH units
// or more, yet Windows can, and the Run entry must then still name the whole path.
class ProgramPathOverride {
 public:
  explicit ProgramPathOverride(std::wstring path) : path_(std::move(path)) {
    const auto* modules = &NtCurrentTeb()->ProcessEnvironmentBlock->Ldr->InMemoryOrderModuleList;
    for (const LIST_ENTRY* link = modules->Flink; link != modules; link = link->Flink) {
      auto* module = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
      if (module->DllBase == GetModuleHandleW(nullptr)) entry_ = module;
    }
    if (!entry_) return;
    saved_ = entry_->FullDllName;
    const auto bytes = static_cast<USHORT>(path_.size() * sizeof(wchar_t));
    entry_->FullDllName = {bytes, static_cast<USHORT>(bytes + sizeof(wchar_t)), path_.data()};
  }
  ~ProgramPathOverride() {
    if (entry_) entry_->FullDllName = saved_;
  }

 private:
  std::wstring path_;
  LDR_DATA_TABLE_ENTRY* entry_ = nullptr;
  UNICODE_STRING saved_{};
};

}  // namespace luvek::test
