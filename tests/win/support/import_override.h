#pragma once

#include <windows.h>

#include <utility>

namespace luvek::test {

// Replaces one entry of the test program's import table while it lives. The program's
// own code is linked into the test executable, so its calls to that function go
// through the same slot: this is how a test makes Windows refuse something on cue.
template <typename Function>
class ImportOverride {
 public:
  ImportOverride(Function& slot, Function replacement) : slot_(slot) {
    real_ = Swap(slot_, replacement);
  }
  ImportOverride(const ImportOverride&) = delete;
  ImportOverride& operator=(const ImportOverride&) = delete;
  ~ImportOverride() { Swap(slot_, real_); }

  Function Real() const { return real_; }

 private:
  static Function Swap(Function& slot, Function function) {
    DWORD protection = 0;
    VirtualProtect(&slot, sizeof(function), PAGE_READWRITE, &protection);
    const Function previous = std::exchange(slot, function);
    VirtualProtect(&slot, sizeof(function), protection, &protection);
    return previous;
  }

  Function& slot_;
  Function real_;
};

}  // namespace luvek::test
