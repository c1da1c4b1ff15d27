#include "ui/velgrid.h"

#include <algorithm>
#include <numeric>

#include "platform/handles.h"
#include "platform/wide_text.h"

namespace ts::ui {

// ---- TvelInplaceEdit ------------------------------------------------------

const TClassInfo& TvelInplaceEdit::StaticClass() {
  static const TClassInfo info("TvelInplaceEdit", &TInplaceEdit::StaticClass());
  return info;
}

TvelInplaceEdit::TvelInplaceEdit(TvelStringGrid* grid) : TInplaceEdit(grid), vgrid_(grid) {}

void TvelInplaceEdit::SetEditType(TEditType t) {
  if (t == editType_) return;
  editType_ = t;
  SetReadOnly(t == edPointer || t == edNormalSet);
  FrameChanged();
}

int TvelInplaceEdit::ButtonWidth() const {
  if (!HasButton() || !hwnd_) return 0;
  RECT w;
  ::GetWindowRect(hwnd_, &w);
  return std::min<int>(w.bottom - w.top, w.right - w.left);
}

void TvelInplaceEdit::FrameChanged() {
  if (hwnd_)
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TvelInplaceEdit::ButtonScreenRect() const {
  RECT r{};
  if (!hwnd_ || !HasButton() || !::IsWindowVisible(hwnd_)) return r;
  ::GetWindowRect(hwnd_, &r);
  r.left = r.right - ButtonWidth();
  return r;
}

void TvelInplaceEdit::ClickButton() {
  if (HasButton() && vgrid_ && vgrid_->OnEditButtonClick) vgrid_->OnEditButtonClick(vgrid_);
}

void TvelInplaceEdit::PaintButton() {
  const int bw = ButtonWidth();
  if (bw <= 0) return;
  RECT w;
  ::GetWindowRect(hwnd_, &w);
  RECT r{w.right - w.left - bw, 0, w.right - w.left, w.bottom - w.top};
  const platform::UniqueWindowDc window = platform::GetWindowDC(hwnd_);
  const HDC dc = window.hdc();
  if (editType_ == edList) {
    ::DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (pressed_ ? DFCS_PUSHED | DFCS_FLAT : 0));
  } else {
    ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
    // Three dots in the middle.
    const int shift = pressed_ ? 1 : 0;
    const int x = (r.left + r.right) / 2 + shift, y = (r.top + r.bottom) / 2 + shift;
    HBRUSH dot = ::GetSysColorBrush(COLOR_BTNTEXT);
    for (int dx : {-4, 0, 4}) {
      RECT d{x + dx - 1, y - 1, x + dx + 1, y + 1};
      ::FillRect(dc, &d, dot);
    }
  }
}

LRESULT TvelInplaceEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      const LRESULT r = DefaultHandler(msg, wp, lp);
      if (HasButton()) {
        RECT& rc = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : *reinterpret_cast<RECT*>(lp);
        rc.right -= std::min<LONG>(rc.bottom - rc.top, rc.right - rc.left);
      }
      return r;
    }
    case WM_NCPAINT: {
      const LRESULT r = DefaultHandler(msg, wp, lp);
      PaintButton();
      return r;
    }
    case WM_NCHITTEST: {
      const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      const RECT b = ButtonScreenRect();
      if (::PtInRect(&b, pt)) return HTBORDER;
      break;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTBORDER && HasButton()) {
        if (::GetFocus() != hwnd_) ::SetFocus(hwnd_);
        tracking_ = pressed_ = true;
        ::SetCapture(hwnd_);
        PaintButton();
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      if (tracking_) {
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ::ClientToScreen(hwnd_, &pt);
        const RECT b = ButtonScreenRect();
        const bool in = ::PtInRect(&b, pt) != 0;
        if (in != pressed_) {
          pressed_ = in;
          PaintButton();
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (tracking_) {
        const bool click = pressed_;
        tracking_ = pressed_ = false;
        ::ReleaseCapture();
        PaintButton();
        if (click) ClickButton();
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (tracking_) {
        tracking_ = pressed_ = false;
        PaintButton();
      }
      break;
    case WM_KEYDOWN:
      if ((wp == VK_RETURN || wp == VK_F3) && vgrid_) {
        if (vgrid_->OnEditorKey) vgrid_->OnEditorKey(vgrid_, static_cast<WORD>(wp));
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (vgrid_) {
        const LRESULT r = DefaultHandler(msg, wp, lp);
        if (vgrid_->OnEditorDblClick) vgrid_->OnEditorDblClick(vgrid_);
        return r;
      }
      break;
    default:
      break;
  }
  return TInplaceEdit::WndProc(msg, wp, lp);
}

// ---- TvelStringGrid -------------------------------------------------------

const TClassInfo& TvelStringGrid::StaticClass() {
  static const TClassInfo info("TvelStringGrid", &TStringGrid::StaticClass());
  return info;
}

TvelStringGrid::TvelStringGrid(TComponent* owner)
    : TStringGrid(owner, [](TStringGrid* g) { return new TvelInplaceEdit(static_cast<TvelStringGrid*>(g)); }) {
  SetColCount(2);
  SetRowCount(1);
  SetFixedCols(0);
  SetFixedRows(0);
  SetDefaultRowHeight(18);
  SetOptions(goVertLine | goHorzLine | goEditing | goAlwaysShowEditor | goThumbTracking);
  OnSelectCell = [this](TObject*, int c, int r, bool& can) {
    // The name column is not entered; its clicks go to the value cell.
    if (c == 0) {
      can = false;
      return;
    }
    if (r != Row() && OnRowSelected) OnRowSelected(this, r);
  };
}

void TvelStringGrid::FitValueColumn() {
  if (!hwnd_) return;
  RECT r;
  ::GetClientRect(hwnd_, &r);
  SetColWidth(1, std::max(8, static_cast<int>(r.right) - ColWidth(0) - 1));
}

void TvelStringGrid::ClearRows() {
  SetEditorMode(false);
  records_.clear();
  SetRowCount(1);
  ClearColumn(0);
  ClearColumn(1);
}

int TvelStringGrid::AddRow(const std::string& name, const std::string& value, std::unique_ptr<TStructGrid> record) {
  InsertRow(Rows(), name, value, std::move(record));
  return Rows() - 1;
}

void TvelStringGrid::InsertRow(int at, const std::string& name, const std::string& value,
                               std::unique_ptr<TStructGrid> record) {
  at = std::clamp(at, 0, Rows());
  BeginUpdate();
  records_.insert(records_.begin() + at, std::move(record));
  SetRowCount(Rows());
  for (int r = Rows() - 1; r > at; --r)
    for (int c = 0; c < 2; ++c) SetCell(c, r, Cell(c, r - 1));
  SetCell(0, at, name);
  SetCell(1, at, value);
  EndUpdate();
}

void TvelStringGrid::DeleteRow(int row) {
  if (row < 0 || row >= Rows()) return;
  BeginUpdate();
  for (int r = row; r + 1 < Rows(); ++r)
    for (int c = 0; c < 2; ++c) SetCell(c, r, Cell(c, r + 1));
  records_.erase(records_.begin() + row);
  SetCell(0, Rows(), {});
  SetCell(1, Rows(), {});
  SetRowCount(Rows());
  EndUpdate();
}

TStructGrid* TvelStringGrid::Record(int row) const {
  return row >= 0 && row < Rows() ? records_[static_cast<size_t>(row)].get() : nullptr;
}

void TvelStringGrid::SortRows(const std::function<bool(const std::string&, const std::string&)>& less) {
  const int n = Rows();
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::string> names(static_cast<size_t>(n)), values(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) names[static_cast<size_t>(r)] = Cell(0, r), values[static_cast<size_t>(r)] = Cell(1, r);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return less(names[static_cast<size_t>(a)], names[static_cast<size_t>(b)]); });
  std::vector<std::unique_ptr<TStructGrid>> records(static_cast<size_t>(n));
  BeginUpdate();
  for (int r = 0; r < n; ++r) {
    const size_t from = static_cast<size_t>(order[static_cast<size_t>(r)]);
    records[static_cast<size_t>(r)] = std::move(records_[from]);
    SetCell(0, r, names[from]);
    SetCell(1, r, values[from]);
  }
  records_ = std::move(records);
  EndUpdate();
}

LRESULT TvelStringGrid::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int x = static_cast<short>(LOWORD(lp));
      if (x < ColWidth(0)) lp = MAKELPARAM(ColWidth(0) + 2, HIWORD(lp));
      break;
    }
    case WM_SIZE: {
      const LRESULT r = TStringGrid::WndProc(msg, wp, lp);
      FitValueColumn();
      return r;
    }
    default:
      break;
  }
  return TStringGrid::WndProc(msg, wp, lp);
}

// ---- TvelList -------------------------------------------------------------

const TClassInfo& TvelList::StaticClass() {
  static const TClassInfo info("TvelList", &TCustomListBox::StaticClass());
  return info;
}

TvelList::TvelList(TComponent* owner) : TCustomListBox(owner) {}

void TvelList::GetCreateParams(CreateParams& p) {
  TCustomListBox::GetCreateParams(p);
  p.style |= WS_BORDER | LBS_WANTKEYBOARDINPUT;
}

void TvelList::DrawItem(const DRAWITEMSTRUCT& di) {
  const int i = static_cast<int>(di.itemID);
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  HDC dc = di.hDC;
  ::FillRect(dc, &di.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (i < 0 || i >= ItemCount()) return;
  HGDIOBJ old = ::SelectObject(dc, font_.Handle());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  if (OnDrawItem) {
    OnDrawItem(this, i, dc, di.rcItem, selected);
  } else {
    RECT text = di.rcItem;
    const std::wstring s = platform::ToWide(ItemText(i));
    ::DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  ::SelectObject(dc, old);
  if (di.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &di.rcItem);
}

LRESULT TvelList::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONUP: {
      const LRESULT r = TCustomListBox::WndProc(msg, wp, lp);
      const LRESULT hit = ::SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, lp);
      if (HIWORD(hit) == 0 && static_cast<int>(LOWORD(hit)) < ItemCount() && OnTake) OnTake(this);
      return r;
    }
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        if (OnTake) OnTake(this);
        return 0;
      }
      if (wp == VK_ESCAPE) {
        if (OnCancel) OnCancel(this);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == '\r' || wp == VK_ESCAPE) return 0;
      break;
    default:
      break;
  }
  return TCustomListBox::WndProc(msg, wp, lp);
}

// ---- TvelDropDown ---------------------------------------------------------

const TClassInfo& TvelDropDown::StaticClass() {
  static const TClassInfo info("TvelDropDown", &TForm::StaticClass());
  return info;
}

TvelDropDown::TvelDropDown(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetBounds(0, 0, 50, 50);
  list_ = new TvelList(this);
  list_->SetParent(this);
  list_->SetAlign(alClient);
}

LRESULT TvelDropDown::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATE && LOWORD(wp) == WA_INACTIVE && Visible()) {
    const LRESULT r = TForm::WndProc(msg, wp, lp);
    Hide();
    return r;
  }
  return TForm::WndProc(msg, wp, lp);
}

// ---- TvelCombo ------------------------------------------------------------

const TClassInfo& TvelCombo::StaticClass() {
  static const TClassInfo info("TvelCombo", &TComboBox::StaticClass());
  return info;
}

TvelCombo::TvelCombo(TComponent* owner) : TComboBox(owner) { SetStyle(csDropDownList); }

bool TvelCombo::HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND) {
    switch (HIWORD(wp)) {
      case CBN_DROPDOWN: dropped_ = true; break;
      case CBN_SELENDOK:
        // The list was open: a click or Enter in it chose the item.
        if (dropped_) {
          dropped_ = false;
          const bool handled = TComboBox::HandleNotify(msg, wp, lp, result);
          if (OnSelect) OnSelect(this);
          return handled;
        }
        break;
      case CBN_SELENDCANCEL: dropped_ = false; break;
      default: break;
    }
  }
  return TComboBox::HandleNotify(msg, wp, lp, result);
}

LRESULT TvelCombo::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN && wp == VK_RETURN && !dropped_) {
    if (OnSelect) OnSelect(this);
    return 0;
  }
  if (msg == WM_GETDLGCODE) return TComboBox::WndProc(msg, wp, lp) | DLGC_WANTALLKEYS;
  return TComboBox::WndProc(msg, wp, lp);
}

}  // namespace ts::ui
