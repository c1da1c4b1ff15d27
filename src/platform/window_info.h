#pragma once
// What the thread windows read from and do to the windows of any process.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ts::platform {

// The top-level windows of a thread, in the system's order.
std::vector<HWND> ThreadWindows(DWORD thread_id);
// Every descendant of a window, depth first, as EnumChildWindows reports them.
std::vector<HWND> ChildWindows(HWND window);

// GetClassNameW into 256 UTF-16 units, through FromWide; empty for a window that is gone.
std::string WindowClassName(HWND window);
// GetWindowTextW into 501 UTF-16 units, through FromWide.
std::string WindowTitle(HWND window);
// The instance handle the window was made with.
uint64_t WindowInstance(HWND window);

// The style words of a window, of any process: its style, its extended
// style, and its class's style.
enum class StyleWord { Style, ExStyle, ClassStyle };
// GetWindowLongW (GWL_STYLE, GWL_EXSTYLE) or GetClassLongW (GCL_STYLE).
uint32_t ReadStyleWord(HWND window, StyleWord which);
// SetWindowLongW or SetClassLongW; false with the system's error
// (GetLastError) when the value could not be written.
bool WriteStyleWord(HWND window, StyleWord which, uint32_t value);

// The thread identifiers of a process: NT from the native query (none when
// it cannot be used), 9x from a thread snapshot. `ok` false when the 9x
// snapshot could not be taken (GetLastError tells why).
std::vector<DWORD> ProcessThreadIds(DWORD process_id, bool* ok);

// SendMessageTimeoutA with a bound (the message and its parameters are the
// user's numbers, answered as the ANSI send answers them): a window whose thread does not answer within
// `timeout_ms` gives false with ERROR_TIMEOUT, a window that is gone false
// with its error; true with the result otherwise.
bool SendMessageBounded(HWND window, UINT msg, WPARAM wp, LPARAM lp, unsigned timeout_ms,
                        LRESULT* result);

}  // namespace ts::platform
