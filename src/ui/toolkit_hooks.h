#pragma once
// What the controls ask of the application and screen objects, without
// depending on them.
#include <windows.h>

#include <exception>

namespace ts::ui {

// Shows the application's error box for an exception that reached a window.
void HandleToolkitException(const std::exception& e);
// True while the screen's cursor overrides the windows' own (hourglass).
bool ScreenCursorActive();
HCURSOR ScreenCursorHandle();

}  // namespace ts::ui
