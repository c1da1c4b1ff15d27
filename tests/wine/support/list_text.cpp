#include "wine/support/list_text.h"

#include <commctrl.h>

namespace ts::test {

std::string ShownText(HWND listView, int row, int column) {
  char buf[256] = {};
  LVITEMA it{};
  it.iSubItem = column;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  SendMessageA(listView, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
  return buf;
}

int ShownCount(HWND listView) { return static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)); }

}  // namespace ts::test
