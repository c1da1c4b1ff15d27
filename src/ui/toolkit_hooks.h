#pragma once
// What the controls ask of the application and screen objects, without
// depending on them.
#include <windows.h>

namespace ts::ui {

// True while the screen's cursor overrides the windows' own (hourglass).
bool ScreenCursorActive();
HCURSOR ScreenCursorHandle();

}  // namespace ts::ui
