#pragma once
// What a list-view control shows, asked through its own messages (rows of an
// owner-data list answer through LVN_GETDISPINFO).
#include <windows.h>

#include <string>

namespace ts::test {

std::string ShownText(HWND listView, int row, int column);
int ShownCount(HWND listView);

}  // namespace ts::test
