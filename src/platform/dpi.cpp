#include "platform/dpi.h"

#include "platform/handles.h"
#include "platform/library.h"

namespace ts::platform {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

HMODULE User32() {
  static const HMODULE module = ::GetModuleHandleW(L"user32.dll");
  return module;
}

}  // namespace

int ScreenDpi() {
  const UniqueWindowDc dc = GetDC(nullptr);
  return ::GetDeviceCaps(dc.hdc(), LOGPIXELSY);
}

int GetDpiForWindow(HWND h) {
  static const auto fn = ProcAddress<GetDpiForWindowFn>(User32(), "GetDpiForWindow");
  if (fn && h) {
    if (const UINT dpi = fn(h)) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

void AdjustWindowRectExForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  static const auto fn = ProcAddress<AdjustForDpiFn>(User32(), "AdjustWindowRectExForDpi");
  if (fn && fn(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

}  // namespace ts::platform
