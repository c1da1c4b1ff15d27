#include "ui/pagectrl.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/wide_text.h"

namespace ts::ui {

const TClassInfo& TTabSheet::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TTabSheet", &TWinControl::StaticClass());
    c.Property(CaptionProp());
    c.Property(BoolProp<TTabSheet>("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible));
    c.Property(IntProp<TTabSheet>("PageIndex", &TTabSheet::PageIndex, nullptr));
    return c;
  }();
  return info;
}

void TTabSheet::SetPageControl(TPageControl* pc) {
  pageControl_ = pc;
  pc->pages_.push_back(this);
  visible_ = false;
  SetParent(pc);
  pc->RebuildTabs();
  if (!pc->active_) pc->SetActivePage(this);
}

void TTabSheet::SetTabVisible(bool v) {
  if (tabVisible_ == v) return;
  tabVisible_ = v;
  if (pageControl_) pageControl_->RebuildTabs();
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& p = pageControl_->pages_;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetCaption(const std::string& c) {
  TWinControl::SetCaption(c);
  if (pageControl_) pageControl_->RebuildTabs();
}

const TClassInfo& TPageControl::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TPageControl", &TWinControl::StaticClass());
    c.Property(ClassProp<TPageControl, TTabSheet>("ActivePage", &TPageControl::ActivePage,
                                                  &TPageControl::SetActivePage));
    c.Property(EventProp<TPageControl>("OnChange", "TNotifyEvent", &TPageControl::OnChange));
    return c;
  }();
  return info;
}

void TPageControl::GetCreateParams(CreateParams& p) {
  p.className = WC_TABCONTROLW;
  p.style |= WS_TABSTOP;
}

void TPageControl::RebuildTabs() {
  if (!hwnd_) return;
  ::SendMessageW(hwnd_, TCM_DELETEALLITEMS, 0, 0);
  int tab = 0;
  for (TTabSheet* page : pages_) {
    if (!page->tabVisible_) continue;
    std::wstring caption = platform::ToWide(page->caption_);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = caption.data();
    item.lParam = reinterpret_cast<LPARAM>(page);
    ::SendMessageW(hwnd_, TCM_INSERTITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    if (page == active_) ::SendMessageW(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    ++tab;
  }
  LayoutPages();
}

void TPageControl::LayoutPages() {
  if (!hwnd_) return;
  RECT r;
  ::GetClientRect(hwnd_, &r);
  ::SendMessageW(hwnd_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  for (TTabSheet* page : pages_) page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->pageControl_ != this) throw std::invalid_argument("the page belongs to another page control");
  active_ = page;
  for (TTabSheet* p : pages_) p->SetVisible(p == page);
  if (!hwnd_) return;
  int tab = 0;
  for (TTabSheet* p : pages_) {
    if (!p->tabVisible_) continue;
    if (p == page) ::SendMessageW(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    ++tab;
  }
}

void TPageControl::SelectPage(TTabSheet* page) {
  SetActivePage(page);
  if (OnChange) OnChange(this);
}

bool TPageControl::HandleNotify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != TCN_SELCHANGE) return false;
  const int tab = static_cast<int>(::SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  if (::SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item)))
    SelectPage(reinterpret_cast<TTabSheet*>(item.lParam));
  result = 0;
  return true;
}

LRESULT TPageControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SIZE) {
    LRESULT r = TWinControl::WndProc(msg, wp, lp);
    LayoutPages();
    return r;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo& TGroupBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TGroupBox", &TWinControl::StaticClass());
    c.Property(CaptionProp());
    return c;
  }();
  return info;
}

void TGroupBox::GetCreateParams(CreateParams& p) {
  p.className = L"BUTTON";
  p.style |= BS_GROUPBOX;
}

LRESULT TGroupBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {
    PaintBackground(reinterpret_cast<HDC>(wp));
    return 1;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

}  // namespace ts::ui
