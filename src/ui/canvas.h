#pragma once
// A drawing surface over a device context: the brush, pen and font a
// control's own drawing (and its OnDrawCell-like events) works with.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/handles.h"
#include "ui/graphics.h"

namespace ts::ui {

class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The context drawn on (null: none). No object of the canvas stays
  // selected into it between calls.
  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc) { dc_ = dc; }

  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor c) { brushColor_ = c; }
  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor c);
  TFont& Font() { return font_; }

  // Fills with the brush.
  void FillRect(const RECT& r);
  // Outlines with the pen (one pixel) and fills the inside with the brush.
  void Rectangle(const RECT& r);
  // Raw bytes, byte 0 included, on the brush colour, in the font's colour.
  void TextOut(int x, int y, const std::string& text);
  // The same, clipped to `r`, which is filled with the brush first.
  void TextRect(const RECT& r, int x, int y, const std::string& text);
  int TextHeight(const std::string& text);
  int TextWidth(const std::string& text);

 private:
  SIZE TextExtent(const std::string& text);
  void PutText(int x, int y, UINT options, const RECT* clip, const std::string& text);
  HBRUSH Brush();

  HDC dc_ = nullptr;
  TColor brushColor_ = clWindow;
  TColor penColor_ = clWindowText;
  TFont font_;
  // The last few brushes asked for: cells switch between a few colours.
  std::vector<std::pair<TColor, platform::UniqueGdiObject>> brushes_;
  platform::UniqueGdiObject pen_;
};

}  // namespace ts::ui
