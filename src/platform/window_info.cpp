#include "platform/window_info.h"

#include "platform/family.h"
#include "platform/ntquery.h"
#include "platform/toolhelp.h"
#include "platform/wide_text.h"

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
  wchar_t name[256] = {};
  const int n = ::GetClassNameW(window, name, 256);
  return n > 0 ? FromWide(name, n) : std::string();
}

std::string WindowTitle(HWND window) {
  wchar_t title[501] = {};
  const int n = ::GetWindowTextW(window, title, 501);
  return n > 0 ? FromWide(title, n) : std::string();
}

uint64_t WindowInstance(HWND window) {
  return static_cast<uint64_t>(::GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

uint32_t ReadStyleWord(HWND window, StyleWord which) {
  if (which == StyleWord::ClassStyle) return static_cast<uint32_t>(::GetClassLongW(window, GCL_STYLE));
  return static_cast<uint32_t>(::GetWindowLongW(window, which == StyleWord::Style ? GWL_STYLE : GWL_EXSTYLE));
}

bool WriteStyleWord(HWND window, StyleWord which, uint32_t value) {
  // The calls answer the old value, which may be 0: only the error tells.
  ::SetLastError(0);
  const LONG v = static_cast<LONG>(value);
  const DWORD old = which == StyleWord::ClassStyle
                        ? ::SetClassLongW(window, GCL_STYLE, v)
                        : static_cast<DWORD>(::SetWindowLongW(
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
