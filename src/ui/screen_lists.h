#pragma once
// What the screen offers: the names of the installed fonts and the cursor
// images of the toolkit's cursor values.
#include <windows.h>

#include <string>
#include <vector>

namespace ts::ui {

// The font family names of the screen, sorted, each once (read once).
const std::vector<std::string>& ScreenFonts();
// The system's cursor for a toolkit cursor value (crArrow...); null for the
// toolkit's own cursors that have no system image.
HCURSOR ScreenCursor(int cursor);

}  // namespace ts::ui
