#pragma once
// Saving an icon as an .ico file.
#include <windows.h>

#include <string>

namespace ts::ui {

// Writes the icon as a one-image 32-bit .ico file; false on failure.
bool SaveIconToFile(HICON icon, const std::string& path);

}  // namespace ts::ui
