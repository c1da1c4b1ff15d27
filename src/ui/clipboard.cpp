#include "ui/clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/wide_text.h"

namespace ts::ui {

// Text goes as UTF-16; the system offers it in the code page's bytes too.
bool SetClipboardText(const std::string& text) {
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  bool ok = false;
  const std::wstring wide = platform::ToWide(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = ::GlobalLock(mem)) {
      std::memcpy(p, wide.c_str(), bytes);
      ::GlobalUnlock(mem);
      ok = ::SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    }
    if (!ok) ::GlobalFree(mem);
  }
  ::CloseClipboard();
  return ok;
}

std::string GetClipboardText() {
  std::string out;
  if (!::OpenClipboard(nullptr)) return out;
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
      // Up to the first zero, and never past the block.
      const size_t units = ::GlobalSize(h) / sizeof(wchar_t);
      size_t n = 0;
      while (n < units && p[n]) ++n;
      out = platform::FromWide(p, static_cast<int>(n));
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return out;
}

}  // namespace ts::ui
