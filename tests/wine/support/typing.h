#pragma once
// Clicks, dialog keys and the clipboard, as a person uses them.
#include <windows.h>

#include <string>

#include "ui/controls.h"

namespace ts::test {

// A key posted to the control and dispatched by the application's loop, so
// that the form's dialog keys (Escape, Enter) act as they do for a person.
void PressDialogKey(ui::TWinControl& control, WORD virtualKey);
// A mouse click on a button, radio button or check box (BM_CLICK): it takes
// the focus and notifies its parent. Like the mouse, it does not reach a
// disabled window.
void ClickButton(ui::TWinControl& button);
// The clipboard's text becomes `text`.
void SetClipboardText(const std::string& text);

}  // namespace ts::test
