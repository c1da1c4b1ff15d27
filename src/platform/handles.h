#pragma once
// Owning wrappers for kernel handles, icons, GDI objects, loaded modules,
// views of mapped files, device contexts, menus, image lists and timers.
// Each kind keeps a count of the live objects it owns, so tests can check
// that a refresh or a window leaks nothing (Wine answers 0 to the system's
// own counters).
// Shared system objects are not owned and not counted: stock objects
// (GetStockObject, GetSysColorBrush), system cursors and icons (LoadCursor,
// LoadIcon, LoadImage with LR_SHARED), and a paint's context
// (BeginPaint/EndPaint).
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <utility>

namespace ts::platform {

// Icon counts icons and cursors; Gdi counts fonts, brushes, pens, bitmaps
// and regions; MemoryDc the contexts made by CreateCompatibleDC; WindowDc
// those taken by GetDC or GetWindowDC.
enum class HandleKind { Kernel, Icon, Gdi, Module, View, MemoryDc, WindowDc, Menu, ImageList, Timer, Count_ };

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

struct MemoryDcTraits {
  using Value = HDC;
  static constexpr HandleKind kKind = HandleKind::MemoryDc;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::DeleteDC(v); }
};

// A window's context goes back to the window it came from.
struct WindowDcTraits {
  struct Value {
    HWND window;
    HDC dc;
  };
  static constexpr HandleKind kKind = HandleKind::WindowDc;
  static Value Null() { return {nullptr, nullptr}; }
  static bool Valid(Value v) { return v.dc != nullptr; }
  static void Close(Value v) { ::ReleaseDC(v.window, v.dc); }
};

struct MenuTraits {
  using Value = HMENU;
  static constexpr HandleKind kKind = HandleKind::Menu;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::DestroyMenu(v); }
};

struct ImageListTraits {
  using Value = HIMAGELIST;
  static constexpr HandleKind kKind = HandleKind::ImageList;
  static Value Null() { return nullptr; }
  static bool Valid(Value v) { return v != nullptr; }
  static void Close(Value v) { ::ImageList_Destroy(v); }
};

// A thread timer (SetTimer without a window).
struct TimerTraits {
  using Value = UINT_PTR;
  static constexpr HandleKind kKind = HandleKind::Timer;
  static Value Null() { return 0; }
  static bool Valid(Value v) { return v != 0; }
  static void Close(Value v) { ::KillTimer(nullptr, v); }
};

using UniqueHandle = Owned<KernelHandleTraits>;
using UniqueIcon = Owned<IconTraits>;
using UniqueGdiObject = Owned<GdiObjectTraits>;
using UniqueModule = Owned<ModuleTraits>;
using UniqueView = Owned<FileViewTraits>;
using UniqueMemoryDc = Owned<MemoryDcTraits>;
using UniqueMenu = Owned<MenuTraits>;
using UniqueImageList = Owned<ImageListTraits>;
using UniqueTimer = Owned<TimerTraits>;

class UniqueWindowDc : public Owned<WindowDcTraits> {
 public:
  using Owned::Owned;
  HDC hdc() const { return get().dc; }
};

// The client area's context of `window` (null: the screen's), given back by
// ReleaseDC when the owner goes.
inline UniqueWindowDc GetDC(HWND window) { return UniqueWindowDc({window, ::GetDC(window)}); }
// The context of the whole window, frame included.
inline UniqueWindowDc GetWindowDC(HWND window) { return UniqueWindowDc({window, ::GetWindowDC(window)}); }

}  // namespace ts::platform
