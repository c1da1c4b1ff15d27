#include "ui/listview.h"

#include <algorithm>

#include "ui/imglist.h"

namespace ts::ui {

// ---- TListItem --------------------------------------------------------------

void TListItem::SetCaption(const std::string& c) {
  caption_ = c;
  owner_->UpdateItem(this);
}

void TListItem::AddSubItem(const std::string& s) {
  subItems_.push_back(s);
  owner_->UpdateItem(this);
}

void TListItem::SetSubItem(int i, const std::string& s) {
  if (i < 0) return;
  if (i >= static_cast<int>(subItems_.size())) subItems_.resize(static_cast<size_t>(i) + 1);
  subItems_[static_cast<size_t>(i)] = s;
  owner_->UpdateItem(this);
}

void TListItem::SetImageIndex(int i) {
  image_ = i;
  owner_->UpdateItem(this);
}

int TListItem::Index() const { return owner_->IndexOf(this); }

bool TListItem::Selected() const {
  const int i = Index();
  return i >= 0 && (::SendMessageA(owner_->Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) &
                    LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool v) {
  const int i = Index();
  if (i < 0) return;
  LVITEMA it{};
  it.stateMask = LVIS_SELECTED;
  it.state = v ? LVIS_SELECTED : 0;
  ::SendMessageA(owner_->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
}

void TListItem::Delete() { owner_->DeleteItem(this); }

RECT TListItem::DisplayRect(int code) const {
  RECT r{};
  r.left = code;
  const int i = Index();
  if (i >= 0) ::SendMessageA(owner_->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return r;
}

// ---- TListView --------------------------------------------------------------

const TClassInfo& TListView::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TListView", &TWinControl::StaticClass());
    c.Property(EnumProp<TListView, TViewStyle>("ViewStyle", "TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"},
                                               &TListView::ViewStyle, &TListView::SetViewStyle));
    c.Property(BoolProp<TListView>("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect));
    c.Property(BoolProp<TListView>("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect));
    c.Property(BoolProp<TListView>("GridLines", &TListView::GridLines, &TListView::SetGridLines));
    return c;
  }();
  return info;
}

TListView::TListView(TComponent* owner) : TWinControl(owner) {
  color_ = clWindow;
  SetBounds(0, 0, 250, 150);
}

TListView::~TListView() {
  if (hwnd_) ::SendMessageA(hwnd_, LVM_DELETEALLITEMS, 0, 0);
}

namespace {
DWORD ViewBits(TViewStyle v) {
  switch (v) {
    case vsIcon: return LVS_ICON;
    case vsSmallIcon: return LVS_SMALLICON;
    case vsList: return LVS_LIST;
    default: return LVS_REPORT;
  }
}
}  // namespace

void TListView::GetCreateParams(CreateParams& p) {
  p.className = WC_LISTVIEWA;
  p.style |= WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE | ViewBits(viewStyle_) |
             (multiSelect_ ? 0 : LVS_SINGLESEL);
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TListView::HandleCreated() {
  DWORD ex = LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | (rowSelect_ ? LVS_EX_FULLROWSELECT : 0) |
             (gridLines_ ? LVS_EX_GRIDLINES : 0);
  ::SendMessageA(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
  if (small_) ::SendMessageA(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small_->Handle()));
  if (large_) ::SendMessageA(hwnd_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large_->Handle()));
}

void TListView::SetViewStyle(TViewStyle v) {
  viewStyle_ = v;
  if (!hwnd_) return;
  LONG style = ::GetWindowLongA(hwnd_, GWL_STYLE);
  style = static_cast<LONG>((static_cast<DWORD>(style) & ~static_cast<DWORD>(LVS_TYPEMASK)) | ViewBits(v));
  ::SetWindowLongA(hwnd_, GWL_STYLE, style);
  ::SendMessageA(hwnd_, LVM_ARRANGE, LVA_DEFAULT, 0);
  Invalidate();
}

void TListView::SetMultiSelect(bool v) {
  multiSelect_ = v;
  if (!hwnd_) return;
  DWORD style = static_cast<DWORD>(::GetWindowLongA(hwnd_, GWL_STYLE));
  style = v ? (style & ~static_cast<DWORD>(LVS_SINGLESEL)) : (style | LVS_SINGLESEL);
  ::SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(style));
}

void TListView::SetRowSelect(bool v) {
  rowSelect_ = v;
  if (hwnd_) ::SendMessageA(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, v ? LVS_EX_FULLROWSELECT : 0);
}

void TListView::SetGridLines(bool v) {
  gridLines_ = v;
  if (hwnd_) ::SendMessageA(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, v ? LVS_EX_GRIDLINES : 0);
}

void TListView::SetSmallImages(TImageList* il) {
  small_ = il;
  if (hwnd_) ::SendMessageA(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(il ? il->Handle() : nullptr));
}

void TListView::SetLargeImages(TImageList* il) {
  large_ = il;
  if (hwnd_)
    ::SendMessageA(hwnd_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(il ? il->Handle() : nullptr));
}

void TListView::ClearColumns() {
  while (::SendMessageA(hwnd_, LVM_DELETECOLUMN, 0, 0)) {
  }
}

void TListView::AddColumn(const std::string& caption, int width, int align) {
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  col.fmt = align;
  col.cx = width;
  col.pszText = const_cast<char*>(caption.c_str());
  const int n = ColumnCount();
  col.iSubItem = n;
  ::SendMessageA(hwnd_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&col));
}

int TListView::ColumnCount() const {
  HWND header = reinterpret_cast<HWND>(::SendMessageA(hwnd_, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string TListView::ColumnCaption(int i) const {
  char buf[260] = {};
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT;
  col.pszText = buf;
  col.cchTextMax = sizeof(buf);
  ::SendMessageA(hwnd_, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
  return buf;
}

int TListView::ColumnWidth(int i) const {
  return static_cast<int>(::SendMessageA(hwnd_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
}

void TListView::SetColumnWidth(int i, int width) {
  ::SendMessageA(hwnd_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(width, 0));
}

TListItem* TListView::AddItem() {
  items_.push_back(std::make_unique<TListItem>(this));
  TListItem* item = items_.back().get();
  LVITEMA it{};
  it.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  it.iItem = Count();
  it.pszText = const_cast<char*>("");
  it.iImage = -1;
  it.lParam = reinterpret_cast<LPARAM>(item);
  ::SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return item;
}

void TListView::UpdateItem(TListItem* item) {
  const int i = IndexOf(item);
  if (i < 0) return;
  LVITEMA it{};
  it.mask = LVIF_TEXT | LVIF_IMAGE;
  it.iItem = i;
  it.pszText = const_cast<char*>(item->caption_.c_str());
  it.iImage = item->image_;
  ::SendMessageA(hwnd_, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  for (size_t s = 0; s < item->subItems_.size(); ++s) {
    LVITEMA sub{};
    sub.iSubItem = static_cast<int>(s + 1);
    sub.pszText = const_cast<char*>(item->subItems_[s].c_str());
    ::SendMessageA(hwnd_, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
  }
}

int TListView::Count() const { return static_cast<int>(::SendMessageA(hwnd_, LVM_GETITEMCOUNT, 0, 0)); }

int TListView::IndexOf(const TListItem* item) const {
  LVFINDINFOA fi{};
  fi.flags = LVFI_PARAM;
  fi.lParam = reinterpret_cast<LPARAM>(item);
  return static_cast<int>(::SendMessageA(hwnd_, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)));
}

TListItem* TListView::Item(int index) const {
  LVITEMA it{};
  it.mask = LVIF_PARAM;
  it.iItem = index;
  if (!::SendMessageA(hwnd_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<TListItem*>(it.lParam);
}

void TListView::DeleteItem(TListItem* item) {
  const int i = IndexOf(item);
  if (i >= 0) ::SendMessageA(hwnd_, LVM_DELETEITEM, static_cast<WPARAM>(i), 0);
  std::erase_if(items_, [item](const std::unique_ptr<TListItem>& p) { return p.get() == item; });
}

void TListView::Clear() {
  ::SendMessageA(hwnd_, LVM_DELETEALLITEMS, 0, 0);
  items_.clear();
}

TListItem* TListView::Selected() const {
  const int i = static_cast<int>(::SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  return i >= 0 ? Item(i) : nullptr;
}

int TListView::SelCount() const { return static_cast<int>(::SendMessageA(hwnd_, LVM_GETSELECTEDCOUNT, 0, 0)); }

std::vector<TListItem*> TListView::SelectedItems() const {
  std::vector<TListItem*> out;
  int i = -1;
  while ((i = static_cast<int>(::SendMessageA(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0)
    out.push_back(Item(i));
  return out;
}

void TListView::ClearSelection() {
  LVITEMA it{};
  it.stateMask = LVIS_SELECTED;
  ::SendMessageA(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&it));
}

void TListView::BeginUpdate() {
  if (updates_++ == 0 && hwnd_) ::SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
}

void TListView::EndUpdate() {
  if (updates_ > 0 && --updates_ == 0 && hwnd_) {
    ::SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

void TListView::MarkSelectedRow(const TCustomDrawItem& info) {
  if (!info.item || info.item != Selected() || (info.state & CDIS_SELECTED)) return;
  RECT r = info.item->DisplayRect(LVIR_ICON);
  r.top += 1;
  r.bottom -= 1;
  ::FillRect(info.dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
}

namespace {
int CALLBACK CompareThunk(LPARAM a, LPARAM b, LPARAM sort) {
  const auto& compare = *reinterpret_cast<const std::function<int(TListItem*, TListItem*)>*>(sort);
  return compare(reinterpret_cast<TListItem*>(a), reinterpret_cast<TListItem*>(b));
}
}  // namespace

void TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
  ::SendMessageA(hwnd_, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&compare), reinterpret_cast<LPARAM>(&CompareThunk));
}

bool TListView::HandleNotify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY) return false;
  auto* nm = reinterpret_cast<NMHDR*>(lp);
  switch (nm->code) {
    case LVN_COLUMNCLICK:
      if (OnColumnClick) OnColumnClick(this, reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
      result = 0;
      return true;
    case NM_DBLCLK:
      if (OnDblClick) OnDblClick(this);
      result = 0;
      return true;
    case NM_CUSTOMDRAW: {
      if (!OnCustomDrawItem) return false;
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      }
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        TCustomDrawItem info{cd->nmcd.hdc, reinterpret_cast<TListItem*>(cd->nmcd.lItemlParam), cd->nmcd.uItemState};
        OnCustomDrawItem(this, info);
        result = info.defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

int TListView::TopIndex() const { return static_cast<int>(::SendMessageA(hwnd_, LVM_GETTOPINDEX, 0, 0)); }

void TListView::ScrollToTop(int index) {
  const int top = TopIndex();
  if (viewStyle_ != vsReport || index < 0 || index >= Count() || index == top) return;
  RECT r{};
  r.left = LVIR_BOUNDS;
  if (!::SendMessageA(hwnd_, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) return;
  const int height = r.bottom - r.top;
  ::SendMessageA(hwnd_, LVM_SCROLL, 0, (index - top) * height);
}

}  // namespace ts::ui
