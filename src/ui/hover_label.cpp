#include "ui/hover_label.h"

#include "platform/wide_text.h"
#include "ui/screen_lists.h"

namespace ts::ui {

const TClassInfo& THoverLabel::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("THoverLabel", &TWinControl::StaticClass());
    c.Property(ColorProp<THoverLabel>("BorderColor", &THoverLabel::BorderColor, &THoverLabel::SetBorderColor));
    c.Property(CaptionProp());
    c.Property(ColorProp<THoverLabel>("HotColor", &THoverLabel::HotColor, &THoverLabel::SetHotColor));
    c.Property(OnClickProp());
    return c;
  }();
  return info;
}

THoverLabel::THoverLabel(TComponent* owner) : TWinControl(owner) { FontChanged(); }

void THoverLabel::FontChanged() {
  hotFont_.Assign(font_);
  hotFont_.SetStyleBits(font_.StyleBits() | fsUnderline);
  TWinControl::FontChanged();
}

void THoverLabel::SetHotColor(TColor c) {
  hotColor_ = c;
  Invalidate();
}

void THoverLabel::SetBorderColor(TColor c) {
  borderColor_ = c;
  Invalidate();
}

void THoverLabel::ReplaceLabel(TLabel* label) {
  SetParent(label->Parent());
  SetBounds(label->Left(), label->Top(), label->Width(), label->Height());
  font_.Assign(label->Font());
  SetCaption(label->Caption());
  SetShowHint(true);
  SetHint(label->Hint());
  OnClick = label->OnClick;
  label->SetVisible(false);
}

void THoverLabel::Paint(HDC dc) {
  RECT r;
  ::GetClientRect(hwnd_, &r);
  PaintBackground(dc);
  if (pressed_) ::FrameRect(dc, &r, borderBrush_.Handle(borderColor_));
  HGDIOBJ old = ::SelectObject(dc, hot_ ? hotFont_.Handle() : font_.Handle());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ColorToRGB(hot_ ? hotColor_ : font_.Color()));
  RECT t = r;
  ::InflateRect(&t, -1, -1);
  ::DrawTextW(dc, platform::ToWide(caption_).c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
}

LRESULT THoverLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      Paint(dc);
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
        ::TrackMouseEvent(&tme);
        Invalidate();
      }
      break;
    case WM_MOUSELEAVE:
      hot_ = false;
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      ::SetCapture(hwnd_);
      Invalidate();
      return 0;
    case WM_LBUTTONUP:
      if (pressed_) {
        pressed_ = false;
        ::ReleaseCapture();
        Invalidate();
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        RECT r;
        ::GetClientRect(hwnd_, &r);
        if (::PtInRect(&r, pt) && OnClick) OnClick(this);
      }
      return 0;
    case WM_SETCURSOR:
      ::SetCursor(ScreenCursor(crHandPoint));
      return TRUE;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

}  // namespace ts::ui
