#include "ui/screen_lists.h"

#include <algorithm>

#include "base/text_compare.h"
#include "platform/handles.h"
#include "ui/graphics.h"

namespace ts::ui {

namespace {

int CALLBACK AddFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(lp);
  if (lf->lfFaceName[0] != '@') names->push_back(lf->lfFaceName);
  return 1;
}

}  // namespace

const std::vector<std::string>& ScreenFonts() {
  static const std::vector<std::string> fonts = [] {
    std::vector<std::string> names;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(platform::GetDC(nullptr).hdc(), &lf, AddFont, reinterpret_cast<LPARAM>(&names), 0);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }();
  return fonts;
}

HCURSOR ScreenCursor(int cursor) {
  const char* id = nullptr;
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
  return ::LoadCursorA(nullptr, id);
}

}  // namespace ts::ui
