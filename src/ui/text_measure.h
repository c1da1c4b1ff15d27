#pragma once
// Widths of many texts in one font on the screen, for sizing columns.
#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/handles.h"

namespace ts::ui {

class TFont;

// ASCII text is summed from the font's character widths, measured once,
// where the font's widths add up exactly as the system measures whole texts
// (no overhang); other text is measured by the system each time.
class TTextMeasure {
 public:
  explicit TTextMeasure(TFont& font);
  ~TTextMeasure();
  TTextMeasure(const TTextMeasure&) = delete;
  TTextMeasure& operator=(const TTextMeasure&) = delete;
  int Width(const std::string& text) const;

 private:
  int Measured(std::wstring_view text) const;
  platform::UniqueWindowDc screen_;
  HDC dc_;
  HGDIOBJ old_;
  bool summed_ = false;
  std::array<int, 128> widths_{};
};

}  // namespace ts::ui
