#pragma once
// Keyboard shortcuts of menu items: a virtual key in the low byte and the
// shift keys in the high bits, with the texts the toolkit writes for them
// ("Ctrl+A", "Shift+Ctrl+F1", "Del").
#include <string>

namespace ts::ui {

using TShortCut = unsigned short;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(unsigned short key, unsigned shift);
// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name; empty when
// the key has no name.
std::string ShortCutToText(TShortCut shortCut);
// The reverse, ignoring case; 0 when the text names no shortcut.
TShortCut TextToShortCut(const std::string& text);

}  // namespace ts::ui
