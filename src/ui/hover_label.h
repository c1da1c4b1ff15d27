#pragma once
// A label that changes its look under the mouse: underlined in the hot
// colour while hovered, with a one-pixel border while pressed. The border's
// brush and the underlined font are made once and kept until the colour or
// the font changes.
#include "ui/stdctrls.h"

namespace ts::ui {

class THoverLabel : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit THoverLabel(TComponent* owner);
  // Takes the place, text, font, hint and click action of `label`, which
  // is hidden.
  void ReplaceLabel(TLabel* label);
  TColor HotColor() const { return hotColor_; }
  void SetHotColor(TColor c);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor c);
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void FontChanged() override;

 private:
  void Paint(HDC dc);
  TSolidBrush borderBrush_;
  TFont hotFont_;  // the font, underlined
  TColor hotColor_ = clBlue;
  TColor borderColor_ = clAqua;
  bool hot_ = false;
  bool pressed_ = false;
};

}  // namespace ts::ui
