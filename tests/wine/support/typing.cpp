#include "wine/support/typing.h"

#include <cstring>

#include "ui/forms.h"

namespace ts::test {

namespace {

void Dispatch() { ui::Application->ProcessMessages(); }

}  // namespace

void TypeText(ui::TWinControl& control, const std::string& text) {
  for (char c : text) {
    ::PostMessageA(control.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
    Dispatch();
  }
}

void PressKey(ui::TWinControl& control, WORD virtualKey, ui::TShiftState shift) {
  BYTE saved[256];
  ::GetKeyboardState(saved);
  BYTE held[256];
  std::memcpy(held, saved, sizeof held);
  held[VK_SHIFT] = (shift & ui::ssShift) ? 0x80 : 0;
  held[VK_CONTROL] = (shift & ui::ssCtrl) ? 0x80 : 0;
  ::SetKeyboardState(held);
  ::PostMessageA(control.Handle(), WM_KEYDOWN, virtualKey, 1);
  ::PostMessageA(control.Handle(), WM_KEYUP, virtualKey, 0xC0000001);
  Dispatch();
  ::SetKeyboardState(saved);
}

void ClickButton(ui::TWinControl& button) {
  ::SendMessageA(button.Handle(), BM_CLICK, 0, 0);
  Dispatch();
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
