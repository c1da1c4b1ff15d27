#pragma once
// Answers a file dialog through the system's own dialog, as a person does:
// the name is typed into the dialog's file name edit, a character at a time
// sent to that edit's window, and OK pressed.
#include <string>

#include "wine/support/scripted_responder.h"

namespace ts::test {

// The answer for ScriptedResponder::ExpectDialog: shows the dialog it is
// given with the responder set aside, types `name` (UTF-8; each UTF-16 unit
// one WM_CHAR) and presses OK. The dialog's own answer is the result.
ScriptedResponder::DialogAnswer TypeIntoFileDialog(const std::string& name);

}  // namespace ts::test
