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

// GetClassNameA into 256 characters; empty for a window that is gone.
std::string WindowClassName(HWND window);
// GetWindowTextA into 501 characters.
std::string WindowTitle(HWND window);
// The instance handle the window was made with.
uint64_t WindowInstance(HWND window);

// The thread identifiers of a process: NT from the native query (none when
// it cannot be used), 9x from a thread snapshot. `ok` false when the 9x
// snapshot could not be taken (GetLastError tells why).
std::vector<DWORD> ProcessThreadIds(DWORD process_id, bool* ok);

// SendMessageA with a bound: a window whose thread does not answer within
// `timeout_ms` gives false with ERROR_TIMEOUT, a window that is gone false
// with its error; true with the result otherwise.
bool SendMessageBounded(HWND window, UINT msg, WPARAM wp, LPARAM lp, unsigned timeout_ms,
                        LRESULT* result);

}  // namespace ts::platform
