#pragma once
// What a list-view control shows, asked through its own messages (rows of an
// owner-data list answer through LVN_GETDISPINFO), read as UTF-16 and
// answered in UTF-8.
#include <windows.h>

#include <string>

namespace ts::test {

std::string ShownText(HWND listView, int row, int column);
int ShownCount(HWND listView);

}  // namespace ts::test
