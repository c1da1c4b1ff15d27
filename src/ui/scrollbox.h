#pragma once
// A box whose child controls scroll: the scroll bars appear when the
// children reach past the client area, and scrolling moves the children.
#include "ui/controls.h"

namespace ts::ui {

class TScrollBox : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TScrollBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

  // How far the children are scrolled (pixels).
  int HorzPosition() const { return pos_[0]; }
  int VertPosition() const { return pos_[1]; }
  // Scrolls to the position, kept inside the scroll range.
  void ScrollTo(int x, int y);
  // The extent the children take (unscrolled), past which the bars scroll.
  int HorzRange() const { return range_[0]; }
  int VertRange() const { return range_[1]; }
  // Measures the children again and sets the bars; call after moving them.
  void UpdateScrollRange();

  // After the box's size changed.
  TNotifyEvent OnResize;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override { UpdateScrollRange(); }
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Scroll(int bar, WORD code);
  void SetBars();
  int pos_[2] = {0, 0};
  int range_[2] = {0, 0};
  bool settingBars_ = false;
};

}  // namespace ts::ui
