#pragma once
// Typing into a window as the keyboard does: a key down, its character and
// the key up, sent straight to the window (no focus needed).
#include <windows.h>

#include <initializer_list>
#include <string>

namespace ts::test {

// Each character of `keys` as a key press ("\b" is Backspace).
void TypeKeys(HWND h, const std::string& keys);
// A key that types no character (Delete, Home, arrows).
void PressKey(HWND h, WORD key);

// Holds keys (VK_SHIFT, VK_CONTROL...) down in this thread's keyboard state
// while it lives.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys);
  ~HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

}  // namespace ts::test
