#include "ui/text_measure.h"

#include <algorithm>

#include "platform/wide_text.h"
#include "ui/graphics.h"

namespace ts::ui {

TTextMeasure::TTextMeasure(TFont& font)
    : screen_(platform::GetDC(nullptr)), dc_(screen_.hdc()), old_(::SelectObject(dc_, font.Handle())) {
  std::wstring units;
  for (wchar_t c = 1; c < 128; ++c) units += c;
  int sum = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const size_t c = i + 1;
    widths_[c] = Measured(std::wstring_view(&units[i], 1));
    sum += widths_[c];
    // Each character alone as wide as its advance, and all of them together
    // as wide as the sum: then any text is the sum of its characters.
    INT advance = 0;
    if (!::GetCharWidth32W(dc_, units[i], units[i], &advance) || advance != widths_[c]) return;
  }
  summed_ = Measured(units) == sum;
}

TTextMeasure::~TTextMeasure() { ::SelectObject(dc_, old_); }

int TTextMeasure::Measured(std::wstring_view text) const {
  SIZE size{};
  ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int TTextMeasure::Width(const std::string& text) const {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) - 1u < 0x7Fu; });
  if (!summed_ || !ascii) return Measured(platform::ToWide(text));
  int width = 0;
  for (unsigned char c : text) width += widths_[c];
  return width;
}

}  // namespace ts::ui
