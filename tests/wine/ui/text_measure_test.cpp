// Text widths summed from a font's character widths agree with the system's
// measure of the whole text, in fonts where sums hold and where they don't.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/graphics.h"
#include "ui/text_measure.h"

namespace ts::ui {
namespace {

// The system's width of the UTF-8 text, converted by the system.
int SystemWidth(TFont& font, const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font.Handle());
  SIZE s{};
  GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s.cx;
}

TEST(TextMeasure, AgreesWithTheSystemForEveryKindOfText) {
  std::string ascii;
  for (int c = 0x20; c < 0x7F; ++c) ascii += static_cast<char>(c);
  const std::string texts[] = {"", "0", "00401000", "IMAGE_SCN_MEM_READ", "Wide WWW and narrow iii", ascii,
                               "caf\u00E9 \u0160 \u4E2D\u6587 \u03B1 \U0001F600",
                               std::string("nul\0inside", 10), "tab\there", std::string(300, 'M')};
  struct FontCase {
    const char* name;
    int size;
    int style;
  } fonts[] = {{"MS Sans Serif", 8, 0}, {"Tahoma", 8, 0}, {"Courier New", 10, 0},
               {"Times New Roman", 12, fsBold | fsItalic}, {"Arial", 9, fsItalic}};
  for (const FontCase& f : fonts) {
    TFont font;
    font.SetName(f.name);
    font.SetSize(f.size);
    font.SetStyleBits(f.style);
    const TTextMeasure measure(font);
    for (const std::string& t : texts)
      EXPECT_EQ(measure.Width(t), SystemWidth(font, t)) << f.name << " " << f.style << ": " << t.size() << " bytes";
  }
}

}  // namespace
}  // namespace ts::ui
