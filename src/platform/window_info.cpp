#include "platform/window_info.h"

#include "platform/family.h"
#include "platform/ntquery.h"
#include "platform/toolhelp.h"

namespace ts::platform {

namespace {

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> ThreadWindows(DWORD thread_id) {
  std::vector<HWND> windows;
  ::EnumThreadWindows(thread_id, Collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> ChildWindows(HWND window) {
  std::vector<HWND> windows;
  ::EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::string WindowClassName(HWND window) {
  char name[256] = {};
  const int n = ::GetClassNameA(window, name, sizeof name);
  return std::string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string WindowTitle(HWND window) {
  char title[501] = {};
  const int n = ::GetWindowTextA(window, title, sizeof title);
  return std::string(title, n > 0 ? static_cast<size_t>(n) : 0);
}

uint64_t WindowInstance(HWND window) {
  return static_cast<uint64_t>(::GetWindowLongPtrA(window, GWLP_HINSTANCE));
}

uint32_t ReadStyleWord(HWND window, StyleWord which) {
  if (which == StyleWord::ClassStyle) return static_cast<uint32_t>(::GetClassLongA(window, GCL_STYLE));
  return static_cast<uint32_t>(::GetWindowLongA(window, which == StyleWord::Style ? GWL_STYLE : GWL_EXSTYLE));
}

bool WriteStyleWord(HWND window, StyleWord which, uint32_t value) {
  // The calls answer the old value, which may be 0: only the error tells.
  ::SetLastError(0);
  const LONG v = static_cast<LONG>(value);
  const DWORD old = which == StyleWord::ClassStyle
                        ? ::SetClassLongA(window, GCL_STYLE, v)
                        : static_cast<DWORD>(::SetWindowLongA(
                              window, which == StyleWord::Style ? GWL_STYLE : GWL_EXSTYLE, v));
  return old != 0 || ::GetLastError() == 0;
}

std::vector<DWORD> ProcessThreadIds(DWORD process_id, bool* ok) {
  *ok = true;
  std::vector<DWORD> ids;
  if (PlatformFamily() == Family::NT) {
    if (const auto p = FindSystemProcess(process_id))
      for (const NtThreadInfo& t : p->threads) ids.push_back(t.thread_id);
    return ids;
  }
  for (const THREADENTRY32& t : SnapshotThreads(process_id, ok))
    if (t.th32OwnerProcessID == process_id) ids.push_back(t.th32ThreadID);
  return ids;
}

bool SendMessageBounded(HWND window, UINT msg, WPARAM wp, LPARAM lp, unsigned timeout_ms,
                        LRESULT* result) {
  DWORD_PTR answer = 0;
  ::SetLastError(0);
  if (::SendMessageTimeoutA(window, msg, wp, lp, SMTO_NORMAL | SMTO_ABORTIFHUNG, timeout_ms, &answer)) {
    if (result) *result = static_cast<LRESULT>(answer);
    return true;
  }
  // Some systems leave the error unset when the bound ran out.
  if (::GetLastError() == 0) ::SetLastError(::IsWindow(window) ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace ts::platform
