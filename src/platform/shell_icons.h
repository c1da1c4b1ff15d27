#pragma once
// The icons the shell takes from files for the rows of the process list and
// the module lists. The caller owns an icon it gets (DestroyIcon).
#include <windows.h>

#include <string>

namespace ts::platform {

// The icon the shell shows for the file (ExtractAssociatedIconW, its first
// icon); null when it gives none.
HICON ExtractAssociatedFileIcon(const std::string& path);

// The first icon the file holds (ExtractIconW, index 0); null when it holds
// none or is no file with icons.
HICON ExtractFirstIcon(const std::string& path);

// Tests: answers in place of ExtractIconW, as it answers (an icon, null, or
// 1 for a file that is not one with icons, which Wine does not give); null
// restores it.
using ExtractIconSource = HICON (*)(const char* path, UINT index);
void SetExtractIconSourceForTest(ExtractIconSource source);

}  // namespace ts::platform
