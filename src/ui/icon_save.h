#pragma once
// Saving an icon as an .ico file.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ts::ui {

// The bytes of a one-image 32-bit .ico file of the icon; empty on failure.
std::vector<uint8_t> IconToFileBytes(HICON icon);
// Writes the icon as a one-image 32-bit .ico file; false on failure.
bool SaveIconToFile(HICON icon, const std::string& path);

}  // namespace ts::ui
