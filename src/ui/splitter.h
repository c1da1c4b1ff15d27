#pragma once
// A bar between aligned controls that a person drags to resize the control
// it follows (the one aligned the same way just before it).
#include "ui/controls.h"

namespace ts::ui {

class TSplitter : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TSplitter(TComponent* owner);
  // The smallest size the resized control keeps.
  int MinSize() const { return minSize_; }
  void SetMinSize(int v) { minSize_ = v; }
  // The control the splitter resizes (null: none stands before it).
  TControl* Target() const;
  // Moves the splitter by `delta` pixels as a drag does.
  void MoveBy(int delta);
  TNotifyEvent OnMoved;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool Vertical() const { return align_ == alLeft || align_ == alRight; }
  int dragStart_ = 0;
  bool dragging_ = false;
  int minSize_ = 30;
};

}  // namespace ts::ui
