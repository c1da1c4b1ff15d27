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
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The context drawn on (null: none). The canvas's font stays selected
  // into it until another context (or none) is bound.
  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc);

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
  void SelectFont();

  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  // A copy of the font's handle, selected while a context is bound: the
  // font's own handle goes as soon as the font changes.
  platform::UniqueGdiObject fontCopy_;
  bool fontStale_ = true;
  TColor brushColor_ = clWindow;
  TColor penColor_ = clWindowText;
  TFont font_;
  // The last few brushes asked for: cells switch between a few colours.
  std::vector<std::pair<TColor, platform::UniqueGdiObject>> brushes_;
  platform::UniqueGdiObject pen_;
};

}  // namespace ts::ui
