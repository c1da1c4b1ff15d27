#include "wine/support/keyboard.h"

namespace ts::test {

void TypeKeys(HWND h, const std::string& keys) {
  for (char c : keys) {
    const WPARAM vk = static_cast<WPARAM>(VkKeyScanA(c) & 0xFF);
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16;
    SendMessageA(h, WM_KEYDOWN, vk, scan | 1);
    SendMessageA(h, WM_CHAR, static_cast<unsigned char>(c), scan | 1);
    SendMessageA(h, WM_KEYUP, vk, scan | 0xC0000001);
  }
}

void PressKey(HWND h, WORD key) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
  SendMessageA(h, WM_KEYDOWN, key, scan | 1);
  SendMessageA(h, WM_KEYUP, key, scan | 0xC0000001);
}

HeldKeys::HeldKeys(std::initializer_list<int> keys) {
  GetKeyboardState(saved_);
  BYTE state[256];
  GetKeyboardState(state);
  for (int k : keys) state[k] = 0x80;
  SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

}  // namespace ts::test
