#include "ui/screen_lists.h"

#include <algorithm>

#include "base/text_compare.h"
#include "platform/handles.h"
#include "platform/wide_text.h"
#include "ui/graphics.h"

namespace ts::ui {

namespace {

int CALLBACK AddFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM lp) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(lp);
  if (lf->lfFaceName[0] != L'@') names->push_back(platform::FromWide(lf->lfFaceName));
  return 1;
}

}  // namespace

const std::vector<std::string>& ScreenFonts() {
  static const std::vector<std::string> fonts = [] {
    std::vector<std::string> names;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(platform::GetDC(nullptr).hdc(), &lf, AddFont, reinterpret_cast<LPARAM>(&names), 0);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }();
  return fonts;
}

HCURSOR ScreenCursor(int cursor) {
  LPCSTR id = nullptr;  // the IDC_ numbers
  switch (cursor) {
    case crDefault:
    case crArrow: id = IDC_ARROW; break;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: return nullptr;
  }
  // Shared system cursors: never destroyed.
  return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(reinterpret_cast<ULONG_PTR>(id)));
}

}  // namespace ts::ui
