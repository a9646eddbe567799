#pragma once

#include <objbase.h>

#include <utility>

namespace luvek::win {

// Owns one reference to a COM object.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { Reset(); }

  T* Get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // For out-parameters: frees what is held and hands out the slot.
  T** Put() {
    Reset();
    return &ptr_;
  }
  void Reset() {
    if (ptr_) std::exchange(ptr_, nullptr)->Release();
  }

 private:
  T* ptr_ = nullptr;
};

// The reference count and QueryInterface of a COM object of the program's own that
// implements `Interface` (with the interfaces it derives from). `Self` names the
// interface ids it answers to in `static bool Answers(REFIID)` and makes this a friend,
// its destructor being private: the last Release deletes it, nothing else may.
template <typename Self, typename Interface>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!Self::Answers(iid)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete static_cast<Self*>(this);
    return left;
  }

 protected:
  ComObject() = default;
  ~ComObject() = default;

 private:
  LONG references_ = 1;
};

// Initialises COM on this thread for the guard's lifetime. Uninitialises only when
// its own call succeeded (S_FALSE included), as every successful call must be paired.
class ComInit {
 public:
  ComInit() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComInit(const ComInit&) = delete;
  ComInit& operator=(const ComInit&) = delete;
  ~ComInit() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

}  // namespace luvek::win
