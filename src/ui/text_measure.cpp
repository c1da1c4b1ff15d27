#include "ui/text_measure.h"

#include "ui/graphics.h"

namespace ts::ui {

TTextMeasure::TTextMeasure(TFont& font)
    : screen_(platform::GetDC(nullptr)), dc_(screen_.hdc()), old_(::SelectObject(dc_, font.Handle())) {
  CPINFO cp{};
  if (!::GetCPInfo(CP_ACP, &cp) || cp.MaxCharSize != 1) return;
  std::string all;
  int sum = 0;
  for (int c = 1; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    widths_[static_cast<size_t>(c)] = Measured(one);
    sum += widths_[static_cast<size_t>(c)];
    all += one;
  }
  INT advance[256] = {};
  // Each character alone as wide as its advance, and all of them together
  // as wide as the sum: then any text is the sum of its characters.
  if (!::GetCharWidth32A(dc_, 0, 255, advance)) return;
  for (int c = 1; c < 256; ++c)
    if (advance[c] != widths_[static_cast<size_t>(c)]) return;
  summed_ = Measured(all) == sum;
}

TTextMeasure::~TTextMeasure() { ::SelectObject(dc_, old_); }

int TTextMeasure::Measured(const std::string& text) const {
  SIZE size{};
  ::GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int TTextMeasure::Width(const std::string& text) const {
  if (!summed_ || text.find('\0') != std::string::npos) return Measured(text);
  int width = 0;
  for (unsigned char c : text) width += widths_[c];
  return width;
}

}  // namespace ts::ui
