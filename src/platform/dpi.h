#pragma once
// The DPI a window is drawn at: GetDpiForWindow where the system has it
// (Windows 10 1607 on), else the screen's LOGPIXELSY.
#include <windows.h>

namespace ts::platform {

// Layouts are given at this DPI.
inline constexpr int kDesignDpi = 96;

// The screen's logical DPI (LOGPIXELSY of the screen's DC).
int ScreenDpi();
// The DPI of window `h`; the screen's where the system has no per-window DPI
// or `h` is null.
int GetDpiForWindow(HWND h);
// The frame of a window of these styles around a client rectangle, at `dpi`
// where the system can (AdjustWindowRectExForDpi), else at the system's.
void AdjustWindowRectExForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi);

}  // namespace ts::platform
