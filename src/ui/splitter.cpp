#include "ui/splitter.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/screen_lists.h"

namespace ts::ui {

const TClassInfo& TSplitter::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TSplitter", &TWinControl::StaticClass());
    c.Property(IntProp<TSplitter>("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize, "NaturalNumber"));
    c.Property(EventProp<TSplitter>("OnMoved", "TNotifyEvent", &TSplitter::OnMoved));
    return c;
  }();
  return info;
}

TSplitter::TSplitter(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 3, 100);
  align_ = alLeft;
}

TControl* TSplitter::Target() const {
  if (!parent_) return nullptr;
  // The control of the same alignment whose edge touches the splitter.
  for (TControl* c : parent_->Controls()) {
    if (c == this || c->Align() != align_ || !c->Visible()) continue;
    const bool touches = align_ == alLeft     ? c->Left() + c->Width() == left_
                         : align_ == alRight  ? c->Left() == left_ + width_
                         : align_ == alTop    ? c->Top() + c->Height() == top_
                                              : c->Top() == top_ + height_;
    if (touches) return c;
  }
  return nullptr;
}

void TSplitter::MoveBy(int delta) {
  TControl* t = Target();
  if (!t || delta == 0) return;
  // Dragging towards the target's far side shrinks it.
  const int grow = (align_ == alLeft || align_ == alTop) ? delta : -delta;
  int size = (Vertical() ? t->Width() : t->Height()) + grow;
  // The control on the other side keeps at least MinSize too.
  const int room = parent_ ? (Vertical() ? parent_->ClientWidth() : parent_->ClientHeight()) : size;
  size = std::clamp(size, minSize_, std::max(minSize_, room - minSize_ - (Vertical() ? width_ : height_)));
  if (Vertical()) t->SetWidth(size);
  else t->SetHeight(size);
  if (OnMoved) OnMoved(this);
}

LRESULT TSplitter::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETCURSOR:
      ::SetCursor(ScreenCursor(Vertical() ? crSizeWE : crSizeNS));
      return TRUE;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ::ClientToScreen(hwnd_, &pt);
      dragStart_ = Vertical() ? pt.x : pt.y;
      dragging_ = true;
      ::SetCapture(hwnd_);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ::ClientToScreen(hwnd_, &pt);
        const int at = Vertical() ? pt.x : pt.y;
        const int before = Vertical() ? left_ : top_;
        MoveBy(at - dragStart_);
        dragStart_ += (Vertical() ? left_ : top_) - before;
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (msg == WM_LBUTTONUP) ::ReleaseCapture();
      }
      return 0;
    default: return TWinControl::WndProc(msg, wp, lp);
  }
}

}  // namespace ts::ui
