#include "ui/scrollbox.h"

#include <algorithm>

namespace ts::ui {

const TClassInfo& TScrollBox::StaticClass() {
  static const TClassInfo info("TScrollBox", &TWinControl::StaticClass());
  return info;
}

void TScrollBox::GetCreateParams(CreateParams& p) {
  TWinControl::GetCreateParams(p);
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::UpdateScrollRange() {
  int extent[2] = {0, 0};
  for (TControl* c : Controls()) {
    if (!c->Visible()) continue;
    extent[0] = std::max(extent[0], c->Left() + c->Width() + pos_[0]);
    extent[1] = std::max(extent[1], c->Top() + c->Height() + pos_[1]);
  }
  range_[0] = extent[0];
  range_[1] = extent[1];
  SetBars();
}

// A bar that appears narrows the other dimension, which may call for the
// other bar: two rounds settle it.
void TScrollBox::SetBars() {
  if (!hwnd_ || settingBars_) return;
  settingBars_ = true;
  for (int round = 0; round < 2; ++round) {
    const int client[2] = {ClientWidth(), ClientHeight()};
    for (int bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(range_[bar] - 1, 0),
                    static_cast<UINT>(std::max(client[bar], 0)), pos_[bar], 0};
      ::SetScrollInfo(hwnd_, bar, &si, TRUE);
    }
  }
  settingBars_ = false;
  // A wider client may leave the children scrolled past the end.
  ScrollTo(pos_[0], pos_[1]);
}

void TScrollBox::ScrollTo(int x, int y) {
  const int want[2] = {x, y};
  const int client[2] = {ClientWidth(), ClientHeight()};
  int next[2];
  for (int bar : {0, 1}) next[bar] = std::clamp(want[bar], 0, std::max(range_[bar] - client[bar], 0));
  const int dx = pos_[0] - next[0], dy = pos_[1] - next[1];
  if (dx == 0 && dy == 0) return;
  pos_[0] = next[0];
  pos_[1] = next[1];
  for (TControl* c : Controls()) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  if (hwnd_) {
    ::SetScrollPos(hwnd_, SB_HORZ, pos_[0], TRUE);
    ::SetScrollPos(hwnd_, SB_VERT, pos_[1], TRUE);
  }
  Invalidate();
}

void TScrollBox::Scroll(int bar, WORD code) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ::GetScrollInfo(hwnd_, bar, &si);
  const int page = std::max(static_cast<int>(si.nPage), 1);
  int to = pos_[bar];
  switch (code) {
    case SB_LINEUP: to -= 8; break;
    case SB_LINEDOWN: to += 8; break;
    case SB_PAGEUP: to -= page; break;
    case SB_PAGEDOWN: to += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = si.nTrackPos; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = range_[bar]; break;
    default: return;
  }
  if (bar == SB_HORZ)
    ScrollTo(to, pos_[1]);
  else
    ScrollTo(pos_[0], to);
}

LRESULT TScrollBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wp)); return 0;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wp)); return 0;
    case WM_MOUSEWHEEL:
      ScrollTo(pos_[0], pos_[1] - GET_WHEEL_DELTA_WPARAM(wp) * 24 / WHEEL_DELTA);
      return 0;
    case WM_SIZE: {
      const LRESULT r = TWinControl::WndProc(msg, wp, lp);
      SetBars();
      if (OnResize) OnResize(this);
      return r;
    }
    default: return TWinControl::WndProc(msg, wp, lp);
  }
}

}  // namespace ts::ui
