// Text widths summed from a font's character widths agree with the system's
// measure of the whole text, in fonts where sums hold and where they don't.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/graphics.h"
#include "ui/text_measure.h"

namespace ts::ui {
namespace {

int SystemWidth(TFont& font, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font.Handle());
  SIZE s{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s.cx;
}

TEST(TextMeasure, AgreesWithTheSystemForEveryKindOfText) {
  std::string high;
  for (int c = 0x80; c < 0x100; ++c) high += static_cast<char>(c);
  const std::string texts[] = {"", "0", "00401000", "IMAGE_SCN_MEM_READ", "Wide WWW and narrow iii", high,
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
