#include "ui/listview.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/wide_text.h"
#include "ui/imglist.h"
#include "ui/text_measure.h"

namespace ts::ui {

namespace {
const std::string kNoText;
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
}  // namespace

// ---- TListItem --------------------------------------------------------------

void TListItem::SetCaption(const std::string& c) {
  caption_ = c;
  owner_->RowChanged(this);
}

void TListItem::AddSubItem(const std::string& s) {
  subItems_.push_back(s);
  owner_->RowChanged(this);
}

void TListItem::SetSubItem(int i, const std::string& s) {
  if (i < 0) return;
  if (i >= static_cast<int>(subItems_.size())) subItems_.resize(static_cast<size_t>(i) + 1);
  subItems_[static_cast<size_t>(i)] = s;
  owner_->RowChanged(this);
}

const std::string& TListItem::Text(int column) const {
  if (column == 0) return caption_;
  return column > 0 && column <= static_cast<int>(subItems_.size()) ? subItems_[static_cast<size_t>(column) - 1]
                                                                    : kNoText;
}

void TListItem::SetImageIndex(int i) {
  image_ = i;
  owner_->RowChanged(this);
}

bool TListItem::Selected() const { return owner_->ItemState(index_, LVIS_SELECTED) != 0; }

void TListItem::SetSelected(bool v) { owner_->SetItemState(index_, v ? LVIS_SELECTED : 0, LVIS_SELECTED); }

bool TListItem::Focused() const { return owner_->ItemState(index_, LVIS_FOCUSED) != 0; }

void TListItem::SetFocused(bool v) { owner_->SetItemState(index_, v ? LVIS_FOCUSED : 0, LVIS_FOCUSED); }

bool TListItem::Checked() const { return checked_; }

void TListItem::SetChecked(bool v) {
  checked_ = v;
  if (!owner_->checkboxes_) return;
  if (owner_->ownerData_) owner_->RedrawRow(index_);
  else owner_->SetItemState(index_, v ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

void TListItem::Delete() { owner_->DeleteItem(this); }

RECT TListItem::DisplayRect(int code) const {
  RECT r{};
  r.left = code;
  if (index_ >= 0) owner_->Send(LVM_GETITEMRECT, static_cast<WPARAM>(index_), reinterpret_cast<LPARAM>(&r));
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
    c.Property(BoolProp<TListView>("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes));
    c.Property(BoolProp<TListView>("OwnerData", &TListView::OwnerData, &TListView::SetOwnerData));
    c.Property(ClassProp<TListView, TImageList>("LargeImages", &TListView::LargeImages, &TListView::SetLargeImages));
    c.Property(ClassProp<TListView, TImageList>("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages));
    c.Property(EventProp<TListView>("OnColumnClick", "TLVColumnClickEvent", &TListView::OnColumnClick));
    c.Property(EventProp<TListView>("OnCustomDrawItem", "TLVCustomDrawItemEvent", &TListView::OnCustomDrawItem));
    c.Property(EventProp<TListView>("OnDblClick", "TNotifyEvent", &TListView::OnDblClick));
    return c;
  }();
  return info;
}

TListView::TListView(TComponent* owner) : TWinControl(owner) {
  color_ = clWindow;
  SetBounds(0, 0, 250, 150);
}

TListView::~TListView() {
  if (hwnd_) Send(LVM_DELETEALLITEMS);
}

LRESULT TListView::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  if (!hwnd_) return 0;
  return classProc_ ? ::CallWindowProcW(classProc_, hwnd_, msg, wp, lp) : ::SendMessageW(hwnd_, msg, wp, lp);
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
  p.className = WC_LISTVIEWW;
  p.style |= WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE | ViewBits(viewStyle_) |
             (multiSelect_ ? 0 : LVS_SINGLESEL) | (ownerData_ ? LVS_OWNERDATA : 0);
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TListView::HandleCreated() {
  classProc_ = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(::GetClassLongPtrW(hwnd_, GCLP_WNDPROC)));
  if (updates_ > 0) Send(WM_SETREDRAW, FALSE);
  DWORD ex = LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | (rowSelect_ ? LVS_EX_FULLROWSELECT : 0) |
             (gridLines_ ? LVS_EX_GRIDLINES : 0) | (checkboxes_ ? LVS_EX_CHECKBOXES : 0);
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
  if (ownerData_ && checkboxes_) Send(LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK);
  if (small_) Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small_->Handle()));
  if (large_) Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large_->Handle()));
  for (int i = 0; i < ColumnCount(); ++i) PutColumn(i);
  // Rows given before the window was made (or to the window it replaces).
  if (Count() == 0) return;
  BeginUpdate();
  if (ownerData_) Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(Count()), 0);
  else PutRows(0, Count());
  EndUpdate();
}

void TListView::SetViewStyle(TViewStyle v) {
  if (viewStyle_ == v) return;
  viewStyle_ = v;
  if (!hwnd_) return;
  LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
  style = static_cast<LONG>((static_cast<DWORD>(style) & ~static_cast<DWORD>(LVS_TYPEMASK)) | ViewBits(v));
  ::SetWindowLongW(hwnd_, GWL_STYLE, style);
  Send(LVM_ARRANGE, LVA_DEFAULT);
  Invalidate();
}

void TListView::SetMultiSelect(bool v) {
  multiSelect_ = v;
  if (!hwnd_) return;
  DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_STYLE));
  style = v ? (style & ~static_cast<DWORD>(LVS_SINGLESEL)) : (style | LVS_SINGLESEL);
  ::SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(style));
}

void TListView::SetRowSelect(bool v) {
  rowSelect_ = v;
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, v ? LVS_EX_FULLROWSELECT : 0);
}

void TListView::SetGridLines(bool v) {
  gridLines_ = v;
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, v ? LVS_EX_GRIDLINES : 0);
}

void TListView::SetCheckboxes(bool v) {
  checkboxes_ = v;
  if (!hwnd_) return;
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, v ? LVS_EX_CHECKBOXES : 0);
  if (ownerData_) {
    Send(LVM_SETCALLBACKMASK, v ? LVIS_STATEIMAGEMASK : 0);
    Invalidate();
  } else if (v) {
    for (const auto& item : items_)
      SetItemState(item->index_, item->checked_ ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
  }
}

void TListView::SetOwnerData(bool v) {
  if (ownerData_ == v) return;
  for (int i = 0; hwnd_ && i < ColumnCount(); ++i) columns_[static_cast<size_t>(i)].width = ColumnWidth(i);
  ownerData_ = v;
  RecreateWnd();
}

void TListView::SetSmallImages(TImageList* il) {
  small_ = il;
  Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(il ? il->Handle() : nullptr));
}

void TListView::SetLargeImages(TImageList* il) {
  large_ = il;
  Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(il ? il->Handle() : nullptr));
}

// ---- columns ----------------------------------------------------------------

// Columns keep their widths at 96 DPI; the image lists, at their new sizes,
// are given again so that the rows take their height.
void TListView::ScaleChanged(int fromDpi) {
  for (int i = 0; i < ColumnCount(); ++i) {
    Column& c = columns_[static_cast<size_t>(i)];
    const int width = c.design.Rescale(ColumnWidth(i), fromDpi, dpi_);
    if (hwnd_) Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(width, 0));
    c.width = width;
  }
  if (small_) SetSmallImages(small_);
  if (large_) SetLargeImages(large_);
}

void TListView::ClearColumns() {
  while (hwnd_ && Send(LVM_DELETECOLUMN, 0)) {
  }
  columns_.clear();
}

void TListView::AddColumn(const std::string& caption, int width, int align) {
  columns_.push_back({caption, width < 0 ? width : Scaled(width), align, {}});
  PutColumn(ColumnCount() - 1);
}

void TListView::PutColumn(int i) {
  const Column& c = columns_[static_cast<size_t>(i)];
  std::wstring caption = platform::ToWide(c.caption);
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  col.fmt = c.align;
  col.cx = c.width;
  col.pszText = caption.data();
  col.iSubItem = i;
  Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
}

std::string TListView::ColumnCaption(int i) const {
  return i >= 0 && i < ColumnCount() ? columns_[static_cast<size_t>(i)].caption : std::string();
}

int TListView::ColumnWidth(int i) const {
  if (i < 0 || i >= ColumnCount()) return 0;
  return hwnd_ ? static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i))) : columns_[static_cast<size_t>(i)].width;
}

void TListView::SetColumnWidth(int i, int width) {
  if (i < 0 || i >= ColumnCount()) return;
  if (!hwnd_) {
    if (width >= 0) columns_[static_cast<size_t>(i)].width = width;
    return;
  }
  Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(width, 0));
  columns_[static_cast<size_t>(i)].width = ColumnWidth(i);
}

void TListView::AutoSizeColumns() {
  if (columns_.empty()) return;
  // The control's own margins: a cell's text has 6 pixels each side; the
  // first column also holds the check box and the small image.
  constexpr int kCellMargin = 12;
  int firstExtra = 0;
  if (checkboxes_) firstExtra += ::GetSystemMetrics(SM_CXSMICON) + 2;
  if (small_) firstExtra += small_->Width() + 2;
  const TTextMeasure measure(Font());
  auto width = [&measure](const std::string& text) { return measure.Width(text); };
  std::vector<int> widest(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) widest[c] = width(columns_[c].caption) + kCellMargin;
  if (Sourced()) {
    // A text's width is kept by the text: a changed or moved row costs
    // nothing to forget, and the cache is dropped when it outgrows the list.
    if (dataWidths_.size() > 4 * static_cast<size_t>(dataCount_) * columns_.size() + 1024) dataWidths_.clear();
    for (int row = 0; row < dataCount_; ++row)
      for (size_t c = 0; c < columns_.size(); ++c) {
        const std::string_view text = CellText(row, static_cast<int>(c));
        auto it = dataWidths_.find(text);
        if (it == dataWidths_.end()) it = dataWidths_.emplace(std::string(text), width(std::string(text))).first;
        widest[c] = std::max(widest[c], it->second + kCellMargin + (c == 0 ? firstExtra : 0));
      }
  }
  for (const auto& item : items_) {
    if (item->widths_.size() != columns_.size()) {
      item->widths_.resize(columns_.size());
      for (size_t c = 0; c < columns_.size(); ++c) item->widths_[c] = width(item->Text(static_cast<int>(c)));
    }
    for (size_t c = 0; c < columns_.size(); ++c)
      widest[c] = std::max(widest[c], item->widths_[c] + kCellMargin + (c == 0 ? firstExtra : 0));
  }
  // The last column also takes the room left at the right, as the control's
  // own sizing does.
  if (hwnd_) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    int left = 0;
    for (size_t c = 0; c + 1 < columns_.size(); ++c) left += widest[c];
    widest.back() = std::max(widest.back(), static_cast<int>(client.right) - left);
  }
  for (size_t c = 0; c < columns_.size(); ++c)
    if (ColumnWidth(static_cast<int>(c)) != widest[c]) SetColumnWidth(static_cast<int>(c), widest[c]);
}

// ---- rows -------------------------------------------------------------------

void TListView::Renumber(int from) {
  for (size_t i = static_cast<size_t>(from); i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i);
}

// Hands rows [first, first + count) of a list that is not owner-data to the
// control: one message a row. Their texts are asked for as they are drawn,
// so a changed cell or image costs a redraw of its row.
void TListView::PutRows(int first, int count) {
  // Room for them all at once (a list that is not owner-data takes the count
  // as a size to allocate for).
  if (count > 1) Send(LVM_SETITEMCOUNT, items_.size(), 0);
  for (int i = first; i < first + count; ++i) {
    TListItem* item = items_[static_cast<size_t>(i)].get();
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | (checkboxes_ ? LVIF_STATE : 0);
    it.iItem = i;
    it.pszText = LPSTR_TEXTCALLBACKW;
    it.iImage = I_IMAGECALLBACK;
    it.lParam = reinterpret_cast<LPARAM>(item);
    it.state = item->checked_ ? kChecked : kUnchecked;
    it.stateMask = LVIS_STATEIMAGEMASK;
    Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
    // A new row's box comes unchecked.
    if (checkboxes_ && item->checked_) SetItemState(i, kChecked, LVIS_STATEIMAGEMASK);
  }
}

void TListView::KeepStates(const std::function<void()>& reorder) {
  if (!hwnd_ || !ownerData_) {
    reorder();
    return;
  }
  const std::vector<TListItem*> selected = SelectedItems();
  TListItem* focused = ItemFocused();
  TListItem* mark = Item(static_cast<int>(Send(LVM_GETSELECTIONMARK)));
  reorder();
  Send(LVM_SETITEMCOUNT, items_.size(), LVSICF_NOSCROLL);
  SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  for (TListItem* item : selected) SetItemState(item->index_, LVIS_SELECTED, LVIS_SELECTED);
  if (focused) SetItemState(focused->index_, LVIS_FOCUSED, LVIS_FOCUSED);
  Send(LVM_SETSELECTIONMARK, 0, mark ? mark->index_ : -1);
  Invalidate();
}

int TListView::InsertItems(int index, std::vector<TListRow> rows) {
  index = std::clamp(index, 0, Count());
  if (rows.empty()) return index;
  const int count = static_cast<int>(rows.size());
  const bool appending = index == Count();
  auto insert = [&] {
    std::vector<std::unique_ptr<TListItem>> made;
    made.reserve(rows.size());
    for (TListRow& r : rows) {
      auto item = std::make_unique<TListItem>(this);
      item->caption_ = std::move(r.caption);
      item->subItems_ = std::move(r.subItems);
      item->image_ = r.image;
      item->data_ = r.data;
      made.push_back(std::move(item));
    }
    items_.insert(items_.begin() + index, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    Renumber(index);
  };
  const bool single = count == 1;
  if (!single) BeginUpdate();
  if (!hwnd_) {
    insert();
  } else if (!ownerData_) {
    insert();
    PutRows(index, count);
  } else if (appending) {
    insert();
    Send(LVM_SETITEMCOUNT, items_.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  } else {
    KeepStates(insert);
  }
  if (!single) EndUpdate();
  return index;
}

TListItem* TListView::InsertItem(int index) { return Item(InsertItems(index, std::vector<TListRow>(1))); }

TListItem* TListView::AddItem() { return InsertItem(Count()); }

void TListView::RowChanged(TListItem* item) {
  item->widths_.clear();
  if (hwnd_) RedrawRow(item->index_);
}

void TListView::RedrawRow(int index) {
  if (updates_ == 0 && index >= 0) Send(LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
}

UINT TListView::ItemState(int index, UINT mask) const {
  if (index < 0) return 0;
  return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask)) & mask;
}

void TListView::SetItemState(int index, UINT state, UINT mask) {
  if (index < -1) return;
  LVITEMW it{};
  it.stateMask = mask;
  it.state = state;
  Send(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it));
}

int TListView::IndexOf(const TListItem* item) const { return item && item->owner_ == this ? item->index_ : -1; }

TListItem* TListView::Item(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)].get() : nullptr;
}

void TListView::DeleteItem(TListItem* item) {
  const int i = IndexOf(item);
  if (i < 0) return;
  Send(LVM_DELETEITEM, static_cast<WPARAM>(i));
  items_.erase(items_.begin() + i);
  Renumber(i);
}

void TListView::Clear() {
  Send(LVM_DELETEALLITEMS);
  items_.clear();
  dataCount_ = 0;
}

void TListView::SetDataCount(int count) {
  dataCount_ = std::max(count, 0);
  Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(dataCount_), LVSICF_NOSCROLL);
  if (hwnd_ && updates_ == 0) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void TListView::DataRowsMoved(const std::vector<long>& moved, int count) {
  const auto to = [&](int i) { return i >= 0 && static_cast<size_t>(i) < moved.size() ? moved[static_cast<size_t>(i)] : -1; };
  const std::vector<int> selected = SelectedIndices();
  const long focused = to(static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
  const long mark = to(static_cast<int>(Send(LVM_GETSELECTIONMARK)));
  SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetDataCount(count);
  for (int i : selected)
    if (const long n = to(i); n >= 0) SetItemState(static_cast<int>(n), LVIS_SELECTED, LVIS_SELECTED);
  if (focused >= 0) SetItemState(static_cast<int>(focused), LVIS_FOCUSED, LVIS_FOCUSED);
  Send(LVM_SETSELECTIONMARK, 0, mark);
}

int TListView::SelectedIndex() const {
  return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::vector<int> TListView::SelectedIndices() const {
  std::vector<int> out;
  for (int i = -1; (i = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
    out.push_back(i);
  return out;
}

std::string_view TListView::CellText(int row, int column) const {
  if (Sourced()) return row >= 0 && row < dataCount_ ? OnData(row, column) : std::string_view();
  const TListItem* item = Item(row);
  return item ? std::string_view(item->Text(column)) : std::string_view();
}

TListItem* TListView::Selected() const {
  return Item(static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
}

int TListView::SelCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT)); }

std::vector<TListItem*> TListView::SelectedItems() const {
  std::vector<TListItem*> out;
  int i = -1;
  while ((i = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0) {
    if (TListItem* item = Item(i)) out.push_back(item);
    else break;
  }
  return out;
}

void TListView::ClearSelection() { SetItemState(-1, 0, LVIS_SELECTED); }

TListItem* TListView::ItemFocused() const {
  return Item(static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
}

void TListView::BeginUpdate() {
  if (updates_++ == 0) Send(WM_SETREDRAW, FALSE);
}

void TListView::EndUpdate() {
  if (updates_ > 0 && --updates_ == 0 && hwnd_) {
    Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

void TListView::MarkSelectedRow(const TCustomDrawItem& info) {
  if (info.index < 0 || info.index != SelectedIndex() || (info.state & CDIS_SELECTED)) return;
  RECT r{};
  r.left = LVIR_ICON;
  Send(LVM_GETITEMRECT, static_cast<WPARAM>(info.index), reinterpret_cast<LPARAM>(&r));
  r.top += 1;
  r.bottom -= 1;
  ::FillRect(info.dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
}

namespace {
// The control's order made the list's: items compare by their new index.
int CALLBACK ByIndex(LPARAM a, LPARAM b, LPARAM) {
  const int ia = reinterpret_cast<const TListItem*>(a)->Index(), ib = reinterpret_cast<const TListItem*>(b)->Index();
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}
}  // namespace

void TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
  std::vector<TListItem*> order;
  order.reserve(items_.size());
  for (const auto& item : items_) order.push_back(item.get());
  std::stable_sort(order.begin(), order.end(), [&compare](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
  KeepStates([&] {
    std::vector<std::unique_ptr<TListItem>> sorted;
    sorted.reserve(items_.size());
    for (TListItem* item : order) sorted.push_back(std::move(items_[static_cast<size_t>(item->index_)]));
    items_ = std::move(sorted);
    Renumber(0);
  });
  if (!ownerData_) Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByIndex));
}

// ---- notifications ----------------------------------------------------------

bool TListView::GetDispInfo(LVITEMW& it) {
  const TListItem* item = Item(it.iItem);
  const bool sourced = Sourced() && it.iItem >= 0 && it.iItem < dataCount_;
  if (!item && !sourced) return false;
  if ((it.mask & LVIF_TEXT) && it.pszText && it.cchTextMax > 0) {
    const std::wstring w = platform::ToWide(CellText(it.iItem, it.iSubItem));
    const size_t len = std::min(w.size(), static_cast<size_t>(it.cchTextMax) - 1);
    std::memcpy(it.pszText, w.data(), len * sizeof(wchar_t));
    it.pszText[len] = L'\0';
  }
  if ((it.mask & LVIF_IMAGE) && it.iSubItem == 0) it.iImage = item ? item->image_ : -1;
  if ((it.mask & LVIF_STATE) && checkboxes_) {
    const bool checked = item ? item->checked_ : OnDataChecked && OnDataChecked(it.iItem);
    it.state = (it.state & ~LVIS_STATEIMAGEMASK) | (checked ? kChecked : kUnchecked);
  }
  return true;
}

// Type-ahead and finds in an owner-data list: a row by its text (whole or
// its start, case aside) or by the item given as its parameter.
int TListView::FindRow(const LVFINDINFOW& fi, int start) const {
  std::wstring_view key;
  if ((fi.flags & (LVFI_STRING | LVFI_PARTIAL)) && fi.psz) key = fi.psz;
  const int count = Count();
  if (count == 0) return -1;
  if (start < 0 || start >= count) {
    if (start >= count && !(fi.flags & LVFI_WRAP)) return -1;
    start = 0;
  }
  const int span = (fi.flags & LVFI_WRAP) ? count : count - start;
  for (int k = 0; k < span; ++k) {
    const int i = (start + k) % count;
    if (fi.flags & LVFI_PARAM) {
      if (!Sourced() && reinterpret_cast<LPARAM>(items_[static_cast<size_t>(i)].get()) == fi.lParam) return i;
      continue;
    }
    const std::string_view bytes = CellText(i, 0);
    // A text has no more UTF-16 units than bytes.
    if (bytes.size() < key.size()) continue;
    const std::wstring text = platform::ToWide(bytes);
    const bool partial = (fi.flags & LVFI_PARTIAL) != 0;
    if (partial ? text.size() < key.size() : text.size() != key.size()) continue;
    if (::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.data(), static_cast<int>(key.size()), key.data(),
                         static_cast<int>(key.size())) == CSTR_EQUAL)
      return i;
  }
  return -1;
}

bool TListView::ToggleCheckAt(POINT pt) {
  LVHITTESTINFO hit{};
  hit.pt = pt;
  Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem < 0 || hit.iItem >= Count() || !(hit.flags & LVHT_ONITEMSTATEICON)) return false;
  ToggleCheck(hit.iItem);
  return true;
}

void TListView::ToggleCheck(int index) {
  if (TListItem* item = Item(index)) {
    item->SetChecked(!item->checked_);
  } else if (Sourced() && index >= 0 && index < dataCount_ && OnDataCheck) {
    OnDataCheck(index, !(OnDataChecked && OnDataChecked(index)));
    RedrawRow(index);
  }
}

LRESULT TListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETDLGCODE && OnKeyDown) {
    LRESULT code = DefaultHandler(msg, wp, lp);
    const auto* m = reinterpret_cast<const MSG*>(lp);
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
    return code;
  }
  return TWinControl::WndProc(msg, wp, lp);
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
    case NM_CLICK:
      if (ownerData_ && checkboxes_) ToggleCheckAt(reinterpret_cast<NMITEMACTIVATE*>(lp)->ptAction);
      return false;
    case LVN_KEYDOWN:
      if (ownerData_ && checkboxes_ && reinterpret_cast<NMLVKEYDOWN*>(lp)->wVKey == VK_SPACE)
        ToggleCheck(static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
      return false;
    case LVN_ITEMCHANGED: {
      // The person's clicks on check boxes of a list that holds its states.
      auto* lv = reinterpret_cast<NMLISTVIEW*>(lp);
      if (!ownerData_ && checkboxes_ && (lv->uChanged & LVIF_STATE) &&
          ((lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK))
        if (TListItem* item = Item(lv->iItem)) item->checked_ = (lv->uNewState & LVIS_STATEIMAGEMASK) == kChecked;
      return false;
    }
    case LVN_DELETEALLITEMS:
      result = TRUE;  // no LVN_DELETEITEM for each row
      return true;
    // The toolkit's windows are wide: the control asks in UTF-16.
    case LVN_GETDISPINFOW:
      GetDispInfo(reinterpret_cast<NMLVDISPINFOW*>(lp)->item);
      result = 0;
      return true;
    case LVN_ODFINDITEMW: {
      auto* find = reinterpret_cast<NMLVFINDITEMW*>(lp);
      result = FindRow(find->lvfi, find->iStart);
      return true;
    }
    case NM_CUSTOMDRAW: {
      if (!OnCustomDrawItem) return false;
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      }
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const int index = static_cast<int>(cd->nmcd.dwItemSpec);
        TCustomDrawItem info{cd->nmcd.hdc, Item(index), cd->nmcd.uItemState, true, index};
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

int TListView::TopIndex() const { return static_cast<int>(Send(LVM_GETTOPINDEX)); }

void TListView::ScrollToTop(int index) {
  const int top = TopIndex();
  if (viewStyle_ != vsReport || index < 0 || index >= Count() || index == top) return;
  RECT r{};
  r.left = LVIR_BOUNDS;
  if (!Send(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) return;
  const int height = r.bottom - r.top;
  Send(LVM_SCROLL, 0, (index - top) * height);
}

}  // namespace ts::ui
