#pragma once
// A bevel: an etched frame around an area of its parent. The window is
// only the frame, so controls inside the area show through.
#include "ui/controls.h"

namespace ts::ui {

enum TBevelShape { bsBox, bsFrame };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TCustomControl {
  TS_CLASS_INFO()
 public:
  explicit TBevel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 50, 50); }
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape s);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle s);
  // The width of the frame's edge.
  static constexpr int kEdge = 2;

 protected:
  void Paint(HDC dc) override;
  void HandleCreated() override { ShapeWindow(); }
  void BoundsChanged() override { ShapeWindow(); }

 private:
  void ShapeWindow();
  TBevelShape shape_ = bsFrame;
  TBevelStyle style_ = bsLowered;
};

}  // namespace ts::ui
