#include "ui/checklst.h"

#include "ui/rtti.h"
#include "ui/system_boundary.h"

namespace ts::ui {

namespace {
constexpr int kBoxSize = 13;
constexpr int kBoxMargin = 2;
}  // namespace

const TClassInfo& TCheckListBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TCheckListBox", &TWinControl::StaticClass());
    c.Property(IntProp<TCheckListBox>("ItemIndex", &TCheckListBox::ItemIndex, &TCheckListBox::SetItemIndex));
    c.Property(OwnedProp<TCheckListBox, TStrings>("Items", &TCheckListBox::Items));
    c.Property(EventProp<TCheckListBox>("OnClickCheck", "TNotifyEvent", &TCheckListBox::OnClickCheck));
    return c;
  }();
  return info;
}

TCheckListBox::TCheckListBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 97);
  color_ = clWindow;
}

void TCheckListBox::GetCreateParams(CreateParams& p) {
  p.className = "LISTBOX";
  p.style |= WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
             LBS_NOINTEGRALHEIGHT;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

int TCheckListBox::ItemHeight() {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font_.Handle());
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return std::max<int>(tm.tmHeight + 2, kBoxSize + 2);
}

void TCheckListBox::HandleCreated() {
  ::SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, ItemHeight());
  for (const Item& it : items_) ::SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(it.text.c_str()));
  ::SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TCheckListBox::FontChanged() {
  if (hwnd_) {
    ::SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, ItemHeight());
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

int TCheckListBox::AddItem(const std::string& text) {
  items_.push_back({text, false});
  if (hwnd_) ::SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return ItemCount() - 1;
}

void TCheckListBox::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  if (hwnd_) ::SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
}

std::vector<std::string> TCheckListBox::ItemTexts() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const Item& it : items_) texts.push_back(it.text);
  return texts;
}

void TCheckListBox::SetItemTexts(const std::vector<std::string>& texts) {
  const int index = ItemIndex();
  std::vector<Item> old = std::move(items_);
  ClearItems();
  for (size_t i = 0; i < texts.size(); ++i) {
    AddItem(texts[i]);
    if (i < old.size()) items_[i].checked = old[i].checked;
  }
  SetItemIndex(index);
}

void TCheckListBox::SetChecked(int i, bool v) {
  if (i < 0 || i >= ItemCount() || items_[static_cast<size_t>(i)].checked == v) return;
  items_[static_cast<size_t>(i)].checked = v;
  InvalidateItem(i);
}

int TCheckListBox::ItemIndex() const {
  return hwnd_ ? static_cast<int>(::SendMessageA(hwnd_, LB_GETCURSEL, 0, 0)) : itemIndex_;
}

void TCheckListBox::SetItemIndex(int i) {
  itemIndex_ = i >= 0 && i < ItemCount() ? i : -1;
  if (hwnd_) ::SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TCheckListBox::InvalidateItem(int i) {
  if (!hwnd_) return;
  RECT r;
  if (::SendMessageA(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
    ::InvalidateRect(hwnd_, &r, FALSE);
}

RECT TCheckListBox::CheckRect(int i) const {
  RECT r{};
  if (!hwnd_ ||
      ::SendMessageA(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return {};
  const int top = r.top + (r.bottom - r.top - kBoxSize) / 2;
  return {r.left + kBoxMargin, top, r.left + kBoxMargin + kBoxSize, top + kBoxSize};
}

void TCheckListBox::Toggle(int i) {
  if (i < 0 || i >= ItemCount()) return;
  items_[static_cast<size_t>(i)].checked = !items_[static_cast<size_t>(i)].checked;
  InvalidateItem(i);
  if (OnClickCheck) OnClickCheck(this);
}

LRESULT TCheckListBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = TWinControl::WndProc(msg, wp, lp);  // selects the item
      const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      const LRESULT hit = ::SendMessageA(hwnd_, LB_ITEMFROMPOINT, 0, lp);
      const int i = LOWORD(hit);
      if (HIWORD(hit) == 0 && i < ItemCount()) {
        RECT box = CheckRect(i);
        ::InflateRect(&box, kBoxMargin, kBoxMargin);
        if (::PtInRect(&box, pt)) Toggle(i);
      }
      return result;
    }
    case WM_CHAR:
      if (wp == ' ') {
        Toggle(ItemIndex());
        return 0;
      }
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

bool TCheckListBox::HandleNotify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_DRAWITEM) return false;
  auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
  result = TRUE;
  const int i = static_cast<int>(di->itemID);
  HDC dc = di->hDC;
  RECT r = di->rcItem;
  const bool selected = (di->itemState & ODS_SELECTED) != 0;
  const bool enabled = enabled_ && !(di->itemState & ODS_DISABLED);
  HBRUSH back = ::GetSysColorBrush(selected && enabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  if (!selected || !enabled) back = BackgroundBrush();
  ::FillRect(dc, &r, back);
  if (i < 0 || i >= ItemCount()) return true;
  const Item& it = items_[static_cast<size_t>(i)];
  RECT box = {r.left + kBoxMargin, r.top + (r.bottom - r.top - kBoxSize) / 2, 0, 0};
  box.right = box.left + kBoxSize;
  box.bottom = box.top + kBoxSize;
  ::DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (it.checked ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  RECT text = r;
  text.left = box.right + 4;
  HGDIOBJ old = ::SelectObject(dc, font_.Handle());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, !enabled        ? ::GetSysColor(COLOR_GRAYTEXT)
                     : selected      ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : ColorToRGB(font_.Color()));
  ::DrawTextA(dc, it.text.c_str(), static_cast<int>(it.text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  if ((di->itemState & ODS_FOCUS) && enabled) ::DrawFocusRect(dc, &r);
  return true;
}

}  // namespace ts::ui
