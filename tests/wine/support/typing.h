#pragma once
// Keys and clicks as a person gives them: posted to the control and
// dispatched by the application's loop (dialog keys included).
#include <windows.h>

#include <string>

#include "ui/controls.h"
#include "ui/stdctrls.h"

namespace ts::test {

// Each character as WM_CHAR to the control.
void TypeText(ui::TWinControl& control, const std::string& text);
// The key down and up with Shift and Ctrl held as `shift` says.
void PressKey(ui::TWinControl& control, WORD virtualKey, ui::TShiftState shift = 0);
// A mouse click on a button, radio button or check box (BM_CLICK): it takes
// the focus and notifies its parent.
void ClickButton(ui::TWinControl& button);
// The clipboard's text becomes `text`.
void SetClipboardText(const std::string& text);

}  // namespace ts::test
