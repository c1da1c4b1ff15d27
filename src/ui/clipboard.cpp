#include "ui/clipboard.h"

#include <windows.h>

#include <cstring>

namespace ts::ui {

bool SetClipboardText(const std::string& text) {
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  bool ok = false;
  if (HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* p = ::GlobalLock(mem)) {
      std::memcpy(p, text.c_str(), text.size() + 1);
      ::GlobalUnlock(mem);
      ok = ::SetClipboardData(CF_TEXT, mem) != nullptr;
    }
    if (!ok) ::GlobalFree(mem);
  }
  ::CloseClipboard();
  return ok;
}

std::string GetClipboardText() {
  std::string out;
  if (!::OpenClipboard(nullptr)) return out;
  if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
      out = p;
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return out;
}

}  // namespace ts::ui
