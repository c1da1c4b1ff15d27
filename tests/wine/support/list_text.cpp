#include "wine/support/list_text.h"

#include <commctrl.h>

#include <iterator>

#include "platform/wide_text.h"

namespace ts::test {

std::string ShownText(HWND listView, int row, int column) {
  wchar_t buf[1024] = {};
  LVITEMW it{};
  it.iSubItem = column;
  it.pszText = buf;
  it.cchTextMax = static_cast<int>(std::size(buf));
  SendMessageW(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
  return platform::FromWide(buf);
}

int ShownCount(HWND listView) { return static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0)); }

}  // namespace ts::test
