#pragma once
// Owning wrappers for kernel handles, icons, GDI objects, loaded modules and
// views of mapped files.
// Each kind keeps a count of the live objects it owns, so tests can check
// that a refresh or a window leaks nothing (Wine answers 0 to the system's
// own counters).
#include <windows.h>

#include <atomic>
#include <utility>

namespace ts::platform {

enum class HandleKind { Kernel, Icon, Gdi, Module, View, Count_ };

std::atomic<long>& LiveCounter(HandleKind kind);
inline long LiveHandles(HandleKind kind) { return LiveCounter(kind).load(); }

template <class Traits>
class Owned {
 public:
  using Value = typename Traits::Value;

  Owned() = default;
  explicit Owned(Value v) : v_(v) {
    if (valid()) ++LiveCounter(Traits::kKind);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& o) noexcept : v_(std::exchange(o.v_, Traits::Null())) {}
  Owned& operator=(Owned&& o) noexcept {
    if (this != &o) {
      reset();
      v_ = std::exchange(o.v_, Traits::Null());
    }
    return *this;
  }
  ~Owned() { reset(); }

  Value get() const { return v_; }
  bool valid() const { return Traits::Valid(v_); }
  explicit operator bool() const { return valid(); }

  // Gives up ownership without closing (the receiver owns it now).
  Value release() {
    if (valid()) --LiveCounter(Traits::kKind);
    return std::exchange(v_, Traits::Null());
  }
  void reset(Value v = Traits::Null()) {
    if (valid()) {
      Traits::Close(v_);
      --LiveCounter(Traits::kKind);
    }
    v_ = v;
    if (valid()) ++LiveCounter(Traits::kKind);
  }

 private:
  Value v_ = Traits::Null();
};

struct KernelHandleTraits {
  using Value = HANDLE;
  static constexpr HandleKind kKind = HandleKind::Kernel;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) { ::CloseHandle(v); }
};

struct IconTraits {
  using Value = HICON;
  static constexpr HandleKind kKind = HandleKind::Icon;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::DestroyIcon(v); }
};

struct GdiObjectTraits {
  using Value = HGDIOBJ;
  static constexpr HandleKind kKind = HandleKind::Gdi;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::DeleteObject(v); }
};

struct ModuleTraits {
  using Value = HMODULE;
  static constexpr HandleKind kKind = HandleKind::Module;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::FreeLibrary(v); }
};

struct FileViewTraits {
  using Value = void*;
  static constexpr HandleKind kKind = HandleKind::View;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::UnmapViewOfFile(v); }
};

using UniqueHandle = Owned<KernelHandleTraits>;
using UniqueIcon = Owned<IconTraits>;
using UniqueGdiObject = Owned<GdiObjectTraits>;
using UniqueModule = Owned<ModuleTraits>;
using UniqueView = Owned<FileViewTraits>;

}  // namespace ts::platform
