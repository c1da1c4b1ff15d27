#include "ui/listbox.h"

#include <algorithm>

#include "platform/handles.h"
#include "platform/wide_text.h"
#include "ui/rtti.h"

namespace ts::ui {

namespace {
// The control keeps the texts only with LBS_HASSTRINGS; an owner-drawn list
// without it draws them from the items.
void AddString(HWND h, bool strings, const std::string& text) {
  const std::wstring wide = strings ? platform::ToWide(text) : std::wstring();
  ::SendMessageW(h, LB_ADDSTRING, 0, strings ? reinterpret_cast<LPARAM>(wide.c_str()) : 0);
}

bool HasStrings(HWND h) { return (::GetWindowLongW(h, GWL_STYLE) & LBS_HASSTRINGS) != 0; }
}  // namespace

const TClassInfo& TCustomListBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TCustomListBox", &TWinControl::StaticClass());
    c.Property(IntProp<TCustomListBox>("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex));
    return c;
  }();
  return info;
}

TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner) { color_ = clWindow; }

void TCustomListBox::GetCreateParams(CreateParams& p) {
  p.className = L"LISTBOX";
  p.style |= WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
}

void TCustomListBox::HandleCreated() {
  ::SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, itemHeight_);
  const bool strings = HasStrings(hwnd_);
  for (const Item& it : items_) AddString(hwnd_, strings, it.text);
  ::SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

int TCustomListBox::AddItem(const std::string& text, TObject* object) {
  items_.push_back({text, object, 0});
  if (hwnd_) AddString(hwnd_, HasStrings(hwnd_), text);
  return ItemCount() - 1;
}

void TCustomListBox::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  if (hwnd_) ::SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
}

int TCustomListBox::ItemIndex() const {
  return hwnd_ ? static_cast<int>(::SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)) : itemIndex_;
}

void TCustomListBox::SetItemIndex(int i) {
  itemIndex_ = i >= 0 && i < ItemCount() ? i : -1;
  if (hwnd_) ::SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

int TCustomListBox::TopIndex() const {
  return hwnd_ ? static_cast<int>(::SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0)) : 0;
}

void TCustomListBox::SetItemHeight(int h) {
  h = std::max(1, h);
  if (h == itemHeight_) return;
  itemHeight_ = h;
  if (hwnd_) {
    ::SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, itemHeight_);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

int TCustomListBox::StandardItemHeight() {
  const platform::UniqueWindowDc screen = platform::GetDC(nullptr);
  const HDC dc = screen.hdc();
  HGDIOBJ old = ::SelectObject(dc, font_.Handle());
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  return tm.tmHeight;
}

RECT TCustomListBox::ItemRect(int i) const {
  RECT r{};
  if (!hwnd_ ||
      ::SendMessageW(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return {};
  return r;
}

void TCustomListBox::InvalidateItem(int i) {
  const RECT r = ItemRect(i);
  if (hwnd_ && !::IsRectEmpty(&r)) ::InvalidateRect(hwnd_, &r, FALSE);
}

bool TCustomListBox::HandleNotify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(itemHeight_);
  } else if (msg == WM_DRAWITEM) {
    DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
  } else {
    return false;
  }
  result = TRUE;
  return true;
}

}  // namespace ts::ui
