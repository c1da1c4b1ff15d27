#include "ui/shortcut.h"

#include <cstdio>

#include "base/text_compare.h"

namespace ts::ui {

namespace {

std::string KeyName(unsigned key) {
  switch (key) {
    case 0x08: return "BkSp";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "PgUp";
    case 0x22: return "PgDn";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x2D: return "Ins";
    case 0x2E: return "Del";
    default: break;
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  char text[8] = "";
  if (key >= 0x60 && key <= 0x69) std::snprintf(text, sizeof text, "Num %u", key - 0x60);
  if (key >= 0x70 && key <= 0x87) std::snprintf(text, sizeof text, "F%u", key - 0x6F);
  return text;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size() || CompareTextAscii(text.substr(0, prefix.size()), prefix) != 0) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

TShortCut ShortCut(unsigned short key, unsigned shift) {
  return static_cast<TShortCut>((key & 0xFF) | (shift & (scShift | scCtrl | scAlt)));
}

std::string ShortCutToText(TShortCut shortCut) {
  const std::string name = KeyName(shortCut & 0xFF);
  if (name.empty()) return {};
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

TShortCut TextToShortCut(const std::string& text) {
  std::string_view rest = text;
  unsigned shift = 0;
  for (bool more = true; more;) {
    more = false;
    if (TakePrefix(rest, "Shift+")) shift |= scShift, more = true;
    if (TakePrefix(rest, "Ctrl+")) shift |= scCtrl, more = true;
    if (TakePrefix(rest, "Alt+")) shift |= scAlt, more = true;
  }
  if (rest.empty()) return 0;
  for (unsigned key = 0x08; key <= 0xFF; ++key) {
    const std::string name = KeyName(key);
    if (!name.empty() && CompareTextAscii(name, rest) == 0) return ShortCut(static_cast<unsigned short>(key), shift);
  }
  return 0;
}

}  // namespace ts::ui
