#include "ui/checklst.h"

#include <algorithm>

#include "platform/wide_text.h"
#include "ui/rtti.h"
#include "ui/system_boundary.h"

namespace ts::ui {

namespace {
constexpr int kBoxSize = 13;
constexpr int kBoxMargin = 2;
}  // namespace

const TClassInfo& TCheckListBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TCheckListBox", &TCustomListBox::StaticClass());
    c.Property(OwnedProp<TCheckListBox, TStrings>("Items", &TCheckListBox::Items));
    c.Property(EventProp<TCheckListBox>("OnClickCheck", "TNotifyEvent", &TCheckListBox::OnClickCheck));
    return c;
  }();
  return info;
}

TCheckListBox::TCheckListBox(TComponent* owner) : TCustomListBox(owner) { SetBounds(0, 0, 121, 97); }

void TCheckListBox::GetCreateParams(CreateParams& p) {
  TCustomListBox::GetCreateParams(p);
  p.style |= WS_TABSTOP | LBS_HASSTRINGS;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

int TCheckListBox::FontItemHeight() { return std::max(StandardItemHeight() + 2, kBoxSize + 2); }

void TCheckListBox::HandleCreated() {
  SetItemHeight(FontItemHeight());
  TCustomListBox::HandleCreated();
}

void TCheckListBox::FontChanged() {
  if (!hwnd_) return;
  SetItemHeight(FontItemHeight());
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

std::vector<std::string> TCheckListBox::ItemTexts() const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>(ItemCount()));
  for (int i = 0; i < ItemCount(); ++i) texts.push_back(ItemText(i));
  return texts;
}

void TCheckListBox::SetItemTexts(const std::vector<std::string>& texts) {
  const int index = ItemIndex();
  std::vector<bool> checks;
  for (int i = 0; i < ItemCount(); ++i) checks.push_back(Checked(i));
  ClearItems();
  for (size_t i = 0; i < texts.size(); ++i) {
    const int added = AddItem(texts[i]);
    if (i < checks.size()) SetItemValue(added, checks[i]);
  }
  SetItemIndex(index);
}

void TCheckListBox::SetChecked(int i, bool v) {
  if (i < 0 || i >= ItemCount() || Checked(i) == v) return;
  SetItemValue(i, v);
  InvalidateItem(i);
}

RECT TCheckListBox::CheckRect(int i) const {
  const RECT r = ItemRect(i);
  if (::IsRectEmpty(&r)) return {};
  const int top = r.top + (r.bottom - r.top - kBoxSize) / 2;
  return {r.left + kBoxMargin, top, r.left + kBoxMargin + kBoxSize, top + kBoxSize};
}

void TCheckListBox::Toggle(int i) {
  if (i < 0 || i >= ItemCount()) return;
  SetItemValue(i, !Checked(i));
  InvalidateItem(i);
  if (OnClickCheck) OnClickCheck(this);
}

LRESULT TCheckListBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = TCustomListBox::WndProc(msg, wp, lp);  // selects the item
      const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      const LRESULT hit = ::SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, lp);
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
  return TCustomListBox::WndProc(msg, wp, lp);
}

void TCheckListBox::DrawItem(const DRAWITEMSTRUCT& di) {
  const int i = static_cast<int>(di.itemID);
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  const bool enabled = enabled_ && !(di.itemState & ODS_DISABLED);
  HBRUSH back = ::GetSysColorBrush(selected && enabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  if (!selected || !enabled) back = BackgroundBrush();
  ::FillRect(dc, &r, back);
  if (i < 0 || i >= ItemCount()) return;
  RECT box = {r.left + kBoxMargin, r.top + (r.bottom - r.top - kBoxSize) / 2, 0, 0};
  box.right = box.left + kBoxSize;
  box.bottom = box.top + kBoxSize;
  ::DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(i) ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  RECT text = r;
  text.left = box.right + 4;
  HGDIOBJ old = ::SelectObject(dc, font_.Handle());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, !enabled        ? ::GetSysColor(COLOR_GRAYTEXT)
                     : selected      ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : ColorToRGB(font_.Color()));
  const std::wstring s = platform::ToWide(ItemText(i));
  ::DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  if ((di.itemState & ODS_FOCUS) && enabled) ::DrawFocusRect(dc, &r);
}

}  // namespace ts::ui
