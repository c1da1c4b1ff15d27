#pragma once
// Text on the system clipboard.
#include <string>

namespace ts::ui {

// Clears the clipboard and puts the text on it.
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();

}  // namespace ts::ui
