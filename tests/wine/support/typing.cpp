#include "wine/support/typing.h"

#include <cstring>

#include "ui/forms.h"

namespace ts::test {

void PressDialogKey(ui::TWinControl& control, WORD virtualKey) {
  ::PostMessageA(control.Handle(), WM_KEYDOWN, virtualKey, 1);
  ::PostMessageA(control.Handle(), WM_KEYUP, virtualKey, 0xC0000001);
  ui::Application->ProcessMessages();
}

void ClickButton(ui::TWinControl& button) {
  const HWND h = button.Handle();
  if (!::IsWindowEnabled(h) || !::IsWindowEnabled(::GetAncestor(h, GA_ROOT))) return;
  ::SendMessageA(h, BM_CLICK, 0, 0);
  ui::Application->ProcessMessages();
}

void SetClipboardText(const std::string& text) {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  if (HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    std::memcpy(::GlobalLock(mem), text.c_str(), text.size() + 1);
    ::GlobalUnlock(mem);
    if (!::SetClipboardData(CF_TEXT, mem)) ::GlobalFree(mem);
  }
  ::CloseClipboard();
}

}  // namespace ts::test
