#include "ui/grids.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/wide_text.h"

namespace ts::ui {

namespace {
constexpr TColor kFixedLineColor = clBlack;
constexpr TColor kLineColor = clSilver;
constexpr int kTextMargin = 2;

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

TPropInfo ColorProp(const char* name, TColor (TStringGrid::*getter)() const, void (TStringGrid::*setter)(TColor)) {
  TPropInfo p{name, TTypeKind::Integer, "TColor", {}, nullptr, nullptr};
  p.get = [getter](const TObject& o) {
    return TPropValue{static_cast<int64_t>((static_cast<const TStringGrid&>(o).*getter)()), {}, nullptr};
  };
  p.set = [setter](TObject& o, const TPropValue& v) {
    (static_cast<TStringGrid&>(o).*setter)(static_cast<TColor>(v.ordinal));
  };
  return p;
}
}  // namespace

// ---- TInplaceEdit -----------------------------------------------------------

const TClassInfo& TInplaceEdit::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TInplaceEdit", &TWinControl::StaticClass());
    c.Property(BoolProp<TInplaceEdit>("ReadOnly", &TInplaceEdit::ReadOnly, &TInplaceEdit::SetReadOnly));
    c.Property(IntProp<TInplaceEdit>("MaxLength", &TInplaceEdit::MaxLength, &TInplaceEdit::SetMaxLength));
    return c;
  }();
  return info;
}

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : TWinControl(grid), grid_(grid) {
  visible_ = false;
  color_ = clWindow;
}

void TInplaceEdit::GetCreateParams(CreateParams& p) {
  p.className = L"EDIT";
  p.style |= ES_AUTOHSCROLL | ES_LEFT | (readOnly_ ? ES_READONLY : 0);
}

void TInplaceEdit::HandleCreated() {
  ::SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

std::string TInplaceEdit::Text() const {
  if (!hwnd_) return caption_.substr(0, caption_.find('\0'));
  return WindowText();
}

void TInplaceEdit::SetTextQuietly(const std::string& t) {
  quiet_ = true;
  SetCaption(t);
  quiet_ = false;
}

void TInplaceEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETREADONLY, v, 0);
}

void TInplaceEdit::SetMaxLength(int n) {
  maxLength_ = std::max(0, n);
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

int TInplaceEdit::SelStart() const {
  DWORD start = 0;
  if (hwnd_) ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

int TInplaceEdit::SelLength() const {
  DWORD start = 0, end = 0;
  if (hwnd_) ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TInplaceEdit::SetSelStart(int v) {
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(v), v);
}

void TInplaceEdit::SetSelLength(int v) {
  const int start = SelStart();
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), start + v);
}

void TInplaceEdit::SelectAll() {
  if (hwnd_) ::SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

bool TInplaceEdit::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_COMMAND || HIWORD(wp) != EN_CHANGE) return false;
  if (!quiet_ && grid_) grid_->EditorChanged();
  result = 0;
  return true;
}

LRESULT TInplaceEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (!grid_) return TWinControl::WndProc(msg, wp, lp);
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter and Escape end the edit instead of pressing the form's buttons.
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      if (grid_->options_ & goTabs) code |= DLGC_WANTTAB;
      const auto* m = reinterpret_cast<const MSG*>(lp);
      if (m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (!grid_->EditorKeyDown(wp)) return 0;
      return DefaultHandler(msg, wp, lp);
    case WM_CHAR:
      if (!grid_->EditorKeyPress(wp)) return 0;
      return DefaultHandler(msg, wp, lp);
    case WM_SETFOCUS:
      grid_->FocusGained(reinterpret_cast<HWND>(wp));
      return DefaultHandler(msg, wp, lp);
    case WM_KILLFOCUS:
      grid_->FocusLost(reinterpret_cast<HWND>(wp));
      return DefaultHandler(msg, wp, lp);
    case WM_LBUTTONDBLCLK: {
      const LRESULT r = DefaultHandler(msg, wp, lp);
      if (grid_->OnDblClick) grid_->OnDblClick(grid_);
      return r;
    }
    default:
      return TWinControl::WndProc(msg, wp, lp);
  }
}

// ---- TStringGrid ------------------------------------------------------------

const TClassInfo& TStringGrid::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TStringGrid", &TWinControl::StaticClass());
    c.Property(IntProp<TStringGrid>("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount));
    c.Property(IntProp<TStringGrid>("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount));
    c.Property(IntProp<TStringGrid>("FixedCols", &TStringGrid::FixedCols, &TStringGrid::SetFixedCols));
    c.Property(IntProp<TStringGrid>("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows));
    c.Property(IntProp<TStringGrid>("DefaultColWidth", &TStringGrid::DefaultColWidth,
                                    &TStringGrid::SetDefaultColWidth));
    c.Property(IntProp<TStringGrid>("DefaultRowHeight", &TStringGrid::DefaultRowHeight,
                                    &TStringGrid::SetDefaultRowHeight));
    c.Property(ColorProp("FixedColor", &TStringGrid::FixedColor, &TStringGrid::SetFixedColor));
    TPropInfo options{"Options", TTypeKind::Set, "TGridOptions",
                      {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                       "goDrawFocusSelected", "goEditing", "goTabs", "goThumbTracking", "goAlwaysShowEditor"},
                      nullptr, nullptr};
    options.get = [](const TObject& o) {
      return TPropValue{static_cast<int64_t>(static_cast<const TStringGrid&>(o).Options()), {}, nullptr};
    };
    options.set = [](TObject& o, const TPropValue& v) {
      static_cast<TStringGrid&>(o).SetOptions(static_cast<TGridOptions>(v.ordinal));
    };
    c.Property(std::move(options));
    c.Property(EventProp<TStringGrid>("OnDblClick", "TNotifyEvent", &TStringGrid::OnDblClick));
    c.Property(EventProp<TStringGrid>("OnDrawCell", "TDrawCellEvent", &TStringGrid::OnDrawCell));
    c.Property(EventProp<TStringGrid>("OnSelectCell", "TSelectCellEvent", &TStringGrid::OnSelectCell));
    c.Property(EventProp<TStringGrid>("OnSetEditText", "TSetEditEvent", &TStringGrid::OnSetEditText));
    return c;
  }();
  return info;
}

TStringGrid::TStringGrid(TComponent* owner)
    : TStringGrid(owner, [](TStringGrid* grid) { return new TInplaceEdit(grid); }) {}

TStringGrid::TStringGrid(TComponent* owner, const std::function<TInplaceEdit*(TStringGrid*)>& makeEditor)
    : TWinControl(owner) {
  color_ = clWindow;
  width_ = 320;
  height_ = 120;
  colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
  cells_.resize(static_cast<size_t>(colCount_) * static_cast<size_t>(rowCount_));
  editor_ = makeEditor(this);
  editor_->SetName("InplaceEditor");
  editor_->Font().Assign(font_);
  editor_->SetParent(this);
}

TStringGrid::~TStringGrid() {
  // The editor outlives this part of the grid: it stops calling it.
  editor_->grid_ = nullptr;
  if (dragging_ && hwnd_ && ::GetCapture() == hwnd_) ::ReleaseCapture();
}

void TStringGrid::GetCreateParams(CreateParams& p) {
  p.style |= WS_TABSTOP | WS_HSCROLL | WS_VSCROLL;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TStringGrid::HandleCreated() {
  vertBar_ = horzBar_ = {};
  UpdateScrollBars();
}

void TStringGrid::ScaleChanged(int fromDpi) {
  defaultColWidth_ = designColWidth_.Rescale(defaultColWidth_, fromDpi, dpi_);
  rowHeight_ = std::max(1, designRowHeight_.Rescale(rowHeight_, fromDpi, dpi_));
  designColWidths_.resize(colWidths_.size());
  for (size_t c = 0; c < colWidths_.size(); ++c)
    colWidths_[c] = designColWidths_[c].Rescale(colWidths_[c], fromDpi, dpi_);
  SizeChanged();
}

void TStringGrid::FontChanged() {
  TWinControl::FontChanged();
  editor_->Font().Assign(font_);
  InvalidateGrid();
}

// ---- sizes --------------------------------------------------------------

void TStringGrid::SetColCount(int n) {
  n = std::max(1, n);
  if (n == colCount_) return;
  std::vector<std::string> cells(static_cast<size_t>(n) * static_cast<size_t>(rowCount_));
  const int keep = std::min(n, colCount_);
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < keep; ++c)
      cells[static_cast<size_t>(r) * static_cast<size_t>(n) + static_cast<size_t>(c)] = std::move(cells_[Index(c, r)]);
  cells_ = std::move(cells);
  colCount_ = n;
  colWidths_.resize(static_cast<size_t>(n), defaultColWidth_);
  if (fixedCols_ >= n) fixedCols_ = n - 1;
  SizeChanged();
}

void TStringGrid::SetRowCount(int n) {
  n = std::max(1, n);
  if (n == rowCount_) return;
  rowCount_ = n;
  cells_.resize(static_cast<size_t>(colCount_) * static_cast<size_t>(n));
  if (fixedRows_ >= n) fixedRows_ = n - 1;
  SizeChanged();
}

void TStringGrid::SetFixedCols(int n) {
  if (n == fixedCols_) return;
  if (n < 0 || n >= colCount_) throw std::invalid_argument("Fixed column count must be less than column count");
  fixedCols_ = n;
  SizeChanged();
}

void TStringGrid::SetFixedRows(int n) {
  if (n == fixedRows_) return;
  if (n < 0 || n >= rowCount_) throw std::invalid_argument("Fixed row count must be less than row count");
  fixedRows_ = n;
  SizeChanged();
}

void TStringGrid::SetDefaultColWidth(int w) {
  // The same width again keeps the columns' own widths.
  if (std::max(0, w) == defaultColWidth_) return;
  defaultColWidth_ = std::max(0, w);
  colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
  SizeChanged();
}

void TStringGrid::SetDefaultRowHeight(int h) {
  rowHeight_ = std::max(1, h);
  SizeChanged();
}

int TStringGrid::ColWidth(int c) const {
  return c >= 0 && c < colCount_ ? colWidths_[static_cast<size_t>(c)] : defaultColWidth_;
}

void TStringGrid::SetColWidth(int c, int w) {
  if (c < 0 || c >= colCount_) return;
  colWidths_[static_cast<size_t>(c)] = std::max(0, w);
  SizeChanged();
}

void TStringGrid::SetFixedColor(TColor c) {
  fixedColor_ = c;
  InvalidateGrid();
}

void TStringGrid::SetOptions(TGridOptions o) {
  if (o == options_) return;
  if (!(o & goEditing)) HideEditor();
  options_ = o;
  if (!(o & goRangeSelect)) {
    anchorCol_ = col_;
    anchorRow_ = row_;
  }
  SizeChanged();
}

// The cursor, the anchor and the first cells in view stay inside the grid.
void TStringGrid::SizeChanged() {
  const int lastCol = colCount_ - 1, lastRow = rowCount_ - 1;
  const int col = Clamp(col_, fixedCols_, lastCol), row = Clamp(row_, fixedRows_, lastRow);
  // The editor does not follow the cursor to another cell.
  if (col != col_ || row != row_) HideEditor();
  DropTypedUnlessAt(col, row);
  col_ = col;
  row_ = row;
  anchorCol_ = Clamp(anchorCol_, fixedCols_, lastCol);
  anchorRow_ = Clamp(anchorRow_, fixedRows_, lastRow);
  topRow_ = Clamp(topRow_, fixedRows_, MaxTopRow());
  leftCol_ = Clamp(leftCol_, fixedCols_, MaxLeftCol());
  UpdateScrollBars();
  PlaceEditor();
  InvalidateGrid();
}

// ---- cells --------------------------------------------------------------

std::string TStringGrid::Cell(int c, int r) const {
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return {};
  if (!OnGetCellText) return cells_[Index(c, r)];
  if (typed_.held && typed_.col == c && typed_.row == r) return typed_.text;
  return OnGetCellText(c, r);
}

void TStringGrid::SetCell(int c, int r, const std::string& text) {
  if (OnGetCellText) throw std::logic_error("a grid that shows a model takes no cell texts");
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return;
  cells_[Index(c, r)] = text;
  if (editorMode_ && c == col_ && r == row_) editor_->SetTextQuietly(text);
  InvalidateCell(c, r);
}

void TStringGrid::ClearColumn(int c) {
  if (OnGetCellText) throw std::logic_error("a grid that shows a model takes no cell texts");
  if (c < 0 || c >= colCount_) return;
  for (int r = 0; r < rowCount_; ++r) cells_[Index(c, r)].clear();
  if (editorMode_ && c == col_) editor_->SetTextQuietly({});
  InvalidateGrid();
}

void TStringGrid::ReloadCells() {
  typed_ = {};
  if (editorMode_) editor_->SetTextQuietly(Cell(col_, row_));
  InvalidateGrid();
}

void TStringGrid::ReloadCell(int c, int r) {
  if (typed_.held && typed_.col == c && typed_.row == r) typed_ = {};
  if (editorMode_ && c == col_ && r == row_) editor_->SetTextQuietly(Cell(c, r));
  InvalidateCell(c, r);
}

void TStringGrid::DropTypedUnlessAt(int c, int r) {
  if (typed_.held && (typed_.col != c || typed_.row != r)) typed_ = {};
}

// ---- geometry -----------------------------------------------------------

SIZE TStringGrid::ClientSize() const {
  if (!hwnd_) return {width_, height_};
  RECT r;
  ::GetClientRect(hwnd_, &r);
  return {r.right, r.bottom};
}

int TStringGrid::FixedWidth() const {
  int x = 0;
  for (int c = 0; c < fixedCols_; ++c) x += colWidths_[static_cast<size_t>(c)] + FixedVertLine();
  return x;
}

int TStringGrid::FixedHeight() const { return fixedRows_ * (rowHeight_ + FixedHorzLine()); }

int TStringGrid::ColLeft(int c) const {
  if (c < fixedCols_) {
    int x = 0;
    for (int i = 0; i < c; ++i) x += colWidths_[static_cast<size_t>(i)] + FixedVertLine();
    return x;
  }
  int x = FixedWidth();
  for (int i = leftCol_; i < c; ++i) x += colWidths_[static_cast<size_t>(i)] + VertLine();
  return x;
}

int TStringGrid::RowTop(int r) const {
  if (r < fixedRows_) return r * (rowHeight_ + FixedHorzLine());
  return FixedHeight() + (r - topRow_) * (rowHeight_ + HorzLine());
}

// Rows wholly in view below the fixed ones, at least one.
int TStringGrid::RowsThatFit() const {
  const int room = ClientSize().cy - FixedHeight() - rowHeight_;
  return room < 0 ? 1 : room / (rowHeight_ + HorzLine()) + 1;
}

int TStringGrid::VisibleRowCount() const {
  const int room = ClientSize().cy - FixedHeight() - rowHeight_;
  const int fit = room < 0 ? 0 : room / (rowHeight_ + HorzLine()) + 1;
  return std::min(fit, rowCount_ - topRow_);
}

int TStringGrid::VisibleColCount() const {
  const int width = ClientSize().cx;
  int x = FixedWidth(), n = 0;
  for (int c = leftCol_; c < colCount_; ++c) {
    x += colWidths_[static_cast<size_t>(c)];
    if (x > width) break;
    x += VertLine();
    ++n;
  }
  return n;
}

int TStringGrid::MaxTopRow() const { return std::max(fixedRows_, rowCount_ - RowsThatFit()); }

int TStringGrid::MaxLeftCol() const {
  const int room = ClientSize().cx - FixedWidth();
  int left = colCount_ - 1, used = colWidths_[static_cast<size_t>(left)];
  while (left > fixedCols_) {
    const int more = used + VertLine() + colWidths_[static_cast<size_t>(left - 1)];
    if (more > room) break;
    used = more;
    --left;
  }
  return std::max(fixedCols_, left);
}

int TStringGrid::LastVisibleRow() const {
  const int room = ClientSize().cy - FixedHeight();
  const int step = rowHeight_ + HorzLine();
  const int shown = room <= 0 ? 0 : (room + step - 1) / step;
  return std::min(rowCount_ - 1, topRow_ + shown - 1);
}

int TStringGrid::LastVisibleCol() const {
  const int width = ClientSize().cx;
  int x = FixedWidth(), c = leftCol_;
  for (; c < colCount_ && x < width; ++c) x += colWidths_[static_cast<size_t>(c)] + VertLine();
  return c - 1;
}

bool TStringGrid::InView(int c, int r) const {
  if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) return false;
  if (c >= fixedCols_ && (c < leftCol_ || c > LastVisibleCol())) return false;
  if (r >= fixedRows_ && (r < topRow_ || r > LastVisibleRow())) return false;
  return true;
}

RECT TStringGrid::CellRect(int c, int r) const {
  if (!InView(c, r)) return {};
  const int x = ColLeft(c), y = RowTop(r);
  return {x, y, x + colWidths_[static_cast<size_t>(c)], y + rowHeight_};
}

bool TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = row = -1;
  const SIZE size = ClientSize();
  if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return false;
  int left = 0;
  for (int c = 0; c < colCount_; ++c) {
    if (c == fixedCols_) {
      c = leftCol_;
      if (c >= colCount_) break;
    }
    const int right = left + colWidths_[static_cast<size_t>(c)] + (c < fixedCols_ ? FixedVertLine() : VertLine());
    if (x < right) {
      col = c;
      break;
    }
    left = right;
  }
  const int fixedHeight = FixedHeight();
  if (y < fixedHeight) {
    row = y / (rowHeight_ + FixedHorzLine());
  } else {
    const int r = topRow_ + (y - fixedHeight) / (rowHeight_ + HorzLine());
    if (r < rowCount_) row = r;
  }
  if (col < 0 || row < 0) {
    col = row = -1;
    return false;
  }
  return true;
}

// ---- the cursor and the view --------------------------------------------

TGridRect TStringGrid::Selection() const {
  if (!(options_ & goRangeSelect)) return {col_, row_, col_, row_};
  return {std::min(col_, anchorCol_), std::min(row_, anchorRow_), std::max(col_, anchorCol_),
          std::max(row_, anchorRow_)};
}

void TStringGrid::SetSelection(TGridRect g) {
  const TGridRect old = Selection();
  HideEditor();
  anchorCol_ = Clamp(g.Left, fixedCols_, colCount_ - 1);
  anchorRow_ = Clamp(g.Top, fixedRows_, rowCount_ - 1);
  col_ = Clamp(g.Right, fixedCols_, colCount_ - 1);
  row_ = Clamp(g.Bottom, fixedRows_, rowCount_ - 1);
  DropTypedUnlessAt(col_, row_);
  if (!(options_ & goRangeSelect)) {
    anchorCol_ = col_;
    anchorRow_ = row_;
  }
  InvalidateRange(old);
  InvalidateRange(Selection());
  ScrollInView(col_, row_);
}

void TStringGrid::FocusCell(int c, int r) { MoveCurrent(c, r, false); }

bool TStringGrid::MoveCurrent(int c, int r, bool extend) {
  if (fixedCols_ >= colCount_ || fixedRows_ >= rowCount_) return false;
  c = Clamp(c, fixedCols_, colCount_ - 1);
  r = Clamp(r, fixedRows_, rowCount_ - 1);
  if (c != col_ || r != row_) {
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, c, r, can);
    if (!can) return false;
    HideEditor();
  }
  DropTypedUnlessAt(c, r);
  const TGridRect old = Selection();
  col_ = c;
  row_ = r;
  if (!extend || !(options_ & goRangeSelect)) {
    anchorCol_ = c;
    anchorRow_ = r;
  }
  InvalidateRange(old);
  InvalidateRange(Selection());
  ScrollInView(c, r);
  if ((options_ & goAlwaysShowEditor) && !editorMode_ && hwnd_) ShowEditor(true);
  return true;
}

void TStringGrid::ScrollInView(int c, int r) {
  int top = topRow_, left = leftCol_;
  if (r < top) top = r;
  else if (r > top + RowsThatFit() - 1) top = r - RowsThatFit() + 1;
  if (c < left) {
    left = c;
  } else {
    const int width = ClientSize().cx;
    auto rightOf = [&](int from) {
      int x = FixedWidth();
      for (int i = from; i <= c; ++i) x += colWidths_[static_cast<size_t>(i)] + VertLine();
      return x - VertLine();
    };
    while (left < c && rightOf(left) > width) ++left;
  }
  SetTopLeft(top, left);
}

void TStringGrid::SetTopRow(int r) { SetTopLeft(r, leftCol_); }
void TStringGrid::SetLeftCol(int c) { SetTopLeft(topRow_, c); }

void TStringGrid::SetTopLeft(int top, int left) {
  top = Clamp(top, fixedRows_, MaxTopRow());
  left = Clamp(left, fixedCols_, MaxLeftCol());
  if (top == topRow_ && left == leftCol_) return;
  const int rowsMoved = top - topRow_;
  const bool sideways = left != leftCol_;
  topRow_ = top;
  leftCol_ = left;
  UpdateScrollBars();
  // A few rows up or down: the rows still in view are moved on the screen
  // and only the ones that come into view are drawn. Parts waiting to be
  // drawn would be left behind: then all is drawn.
  const SIZE size = ClientSize();
  const int step = rowHeight_ + HorzLine();
  if (sideways || !hwnd_ || Updating() || std::abs(rowsMoved) * step >= size.cy - FixedHeight() ||
      ::GetUpdateRect(hwnd_, nullptr, FALSE)) {
    InvalidateGrid();
  } else {
    const RECT area{0, FixedHeight(), size.cx, size.cy};
    ::ScrollWindowEx(hwnd_, 0, -rowsMoved * step, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  }
  PlaceEditor();
}

void TStringGrid::UpdateScrollBars() {
  if (!hwnd_ || Updating()) return;
  if (inScrollUpdate_) {
    scrollAgain_ = true;
    return;
  }
  inScrollUpdate_ = true;
  // Showing or hiding a bar changes the room the other one measures.
  for (int pass = 0; pass < 3; ++pass) {
    scrollAgain_ = false;
    topRow_ = Clamp(topRow_, fixedRows_, MaxTopRow());
    leftCol_ = Clamp(leftCol_, fixedCols_, MaxLeftCol());
    SetScrollBar(SB_VERT, rowCount_ - fixedRows_ - 1, rowCount_ - MaxTopRow(), topRow_ - fixedRows_);
    SetScrollBar(SB_HORZ, colCount_ - fixedCols_ - 1, colCount_ - MaxLeftCol(), leftCol_ - fixedCols_);
    if (!scrollAgain_) break;
  }
  inScrollUpdate_ = false;
}

// Only what changed goes to the bar: each change draws it again.
void TStringGrid::SetScrollBar(int bar, int max, int page, int pos) {
  ScrollState& last = bar == SB_VERT ? vertBar_ : horzBar_;
  const ScrollState now{max, page, pos};
  if (now == last) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = (now.max != last.max || now.page != last.page ? SIF_RANGE | SIF_PAGE : 0) | SIF_POS;
  si.nMax = max;
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  last = now;
  ::SetScrollInfo(hwnd_, bar, &si, TRUE);
}

void TStringGrid::Scroll(int bar, int code) {
  const bool vert = bar == SB_VERT;
  const int pos = vert ? topRow_ : leftCol_;
  const int first = vert ? fixedRows_ : fixedCols_;
  const int page = std::max(1, vert ? VisibleRowCount() : VisibleColCount());
  int to = pos;
  switch (code) {
    case SB_LINEUP: to = pos - 1; break;
    case SB_LINEDOWN: to = pos + 1; break;
    case SB_PAGEUP: to = pos - page; break;
    case SB_PAGEDOWN: to = pos + page; break;
    case SB_TOP: to = first; break;
    case SB_BOTTOM: to = vert ? rowCount_ : colCount_; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      if (code == SB_THUMBTRACK && !(options_ & goThumbTracking)) return;
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      ::GetScrollInfo(hwnd_, bar, &si);
      to = first + si.nTrackPos;
      break;
    }
    default: return;
  }
  if (vert) SetTopLeft(to, leftCol_);
  else SetTopLeft(topRow_, to);
}

// ---- keys and mouse -----------------------------------------------------

void TStringGrid::KeyAction(WORD key, TShiftState shift) {
  if (fixedCols_ >= colCount_ || fixedRows_ >= rowCount_) return;
  const bool extend = (shift & ssShift) && (options_ & goRangeSelect);
  const bool ctrl = (shift & ssCtrl) != 0;
  int c = col_, r = row_;
  const int page = std::max(1, VisibleRowCount());
  switch (key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    case VK_PRIOR:
      r -= page;
      SetTopRow(topRow_ - page);
      break;
    case VK_NEXT:
      r += page;
      SetTopRow(topRow_ + page);
      break;
    case VK_HOME:
      if (ctrl) r = fixedRows_;
      c = fixedCols_;
      break;
    case VK_END:
      if (ctrl) r = rowCount_ - 1;
      c = colCount_ - 1;
      break;
    case VK_TAB:
      if (!(options_ & goTabs)) return;
      if (shift & ssShift) {
        if (--c < fixedCols_) {
          if (r == fixedRows_) return;
          c = colCount_ - 1;
          --r;
        }
      } else if (++c >= colCount_) {
        if (r == rowCount_ - 1) return;
        c = fixedCols_;
        ++r;
      }
      MoveCurrent(c, r, false);
      return;
    case VK_F2:
    case VK_RETURN:
      if (!(options_ & goEditing)) return;
      if (editorMode_) HideEditor();
      else ShowEditor(true);
      return;
    default: return;
  }
  MoveCurrent(c, r, extend);
}

void TStringGrid::MouseDown(int x, int y, bool shift) {
  if (!OwnsWindow(::GetFocus())) ::SetFocus(hwnd_);
  int c, r;
  if (!MouseToCell(x, y, c, r) || c < fixedCols_ || r < fixedRows_) return;
  const bool range = (options_ & goRangeSelect) != 0;
  if (shift && range) {
    MoveCurrent(c, r, true);
  } else {
    const bool wasCurrent = c == col_ && r == row_;
    if (!MoveCurrent(c, r, false)) return;
    if (!range && wasCurrent && (options_ & goEditing)) {
      ShowEditor(true);
      return;
    }
  }
  // A drag extends the selection, or takes the cursor along.
  dragging_ = true;
  ::SetCapture(hwnd_);
}

void TStringGrid::MouseMove(int x, int y) {
  const SIZE size = ClientSize();
  // Past an edge the nearest cell counts, so a drag can go on scrolling.
  x = Clamp(x, std::max(0, FixedWidth()), size.cx - 1);
  y = Clamp(y, std::max(0, FixedHeight()), size.cy - 1);
  int c, r;
  if (!MouseToCell(x, y, c, r)) {
    if (c < 0) c = LastVisibleCol();
    if (r < 0) r = LastVisibleRow();
    if (c < 0 || r < 0) return;
  }
  if (c != col_ || r != row_) MoveCurrent(c, r, true);
}

// ---- the editor ---------------------------------------------------------

bool TStringGrid::OwnsWindow(HWND h) const { return h && (h == hwnd_ || h == editor_->hwnd_); }

void TStringGrid::SetEditorMode(bool v) {
  if (v) ShowEditor(true);
  else HideEditor();
}

void TStringGrid::ShowEditor(bool selectAll) {
  if (!(options_ & goEditing) || col_ < fixedCols_ || row_ < fixedRows_) return;
  if (!editorMode_) {
    editorMode_ = true;
    editOriginal_ = Cell(col_, row_);
    editor_->SetTextQuietly(editOriginal_);
  }
  PlaceEditor();
  if (OwnsWindow(::GetFocus())) editor_->SetFocus();
  if (selectAll) editor_->SelectAll();
  else editor_->SetSelStart(static_cast<int>(editor_->Text().size()));
  InvalidateCell(col_, row_);
}

void TStringGrid::ShowEditorChar(wchar_t unit) {
  ShowEditor(false);
  if (!editorMode_ || editor_->ReadOnly()) return;
  editor_->SetTextQuietly(platform::FromWide(&unit, 1));
  editor_->SetSelStart(1);
  EditorChanged();
}

void TStringGrid::HideEditor() {
  if (!editorMode_) return;
  editorMode_ = false;
  const bool hadFocus = editor_->HandleAllocated() && ::GetFocus() == editor_->hwnd_;
  if (hadFocus) ::SetFocus(hwnd_);
  editor_->SetVisible(false);
  InvalidateCell(col_, row_);
}

void TStringGrid::PlaceEditor() {
  if (!editorMode_ || !editor_->HandleAllocated()) return;
  const RECT r = CellRect(col_, row_);
  if (r.right <= r.left) {
    editor_->SetVisible(false);
    return;
  }
  editor_->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  editor_->SetVisible(true);
}

void TStringGrid::EditorChanged() {
  if (!editorMode_) return;
  const std::string text = editor_->Text();
  // Some edit controls report a key refused at the length limit.
  if (Cell(col_, row_) == text) return;
  if (OnGetCellText) typed_ = {true, col_, row_, text};
  else cells_[Index(col_, row_)] = text;
  if (OnSetEditText) OnSetEditText(this, col_, row_, text);
}

void TStringGrid::CancelEdit() {
  const bool changed = editor_->Text() != editOriginal_;
  const int c = col_, r = row_;
  if (OnGetCellText) typed_ = {};
  else cells_[Index(c, r)] = editOriginal_;
  HideEditor();
  if (changed && OnSetEditText) OnSetEditText(this, c, r, editOriginal_);
}

bool TStringGrid::EditorKeyDown(WPARAM& wp) {
  if (!KeyDown(wp)) return false;
  const WORD key = static_cast<WORD>(wp);
  const TShiftState shift = KeyboardShiftState();
  switch (key) {
    case VK_ESCAPE: CancelEdit(); return false;
    case VK_RETURN:
    case VK_F2: HideEditor(); return false;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: KeyAction(key, shift); return false;
    case VK_TAB:
      if (!(options_ & goTabs)) return true;
      KeyAction(key, shift);
      return false;
    case VK_HOME:
    case VK_END:
      if (!(shift & ssCtrl)) return true;
      KeyAction(key, shift);
      return false;
    case VK_LEFT:
    case VK_RIGHT: {
      // At the edge of the text the cursor leaves the cell.
      if (shift & ssShift || editor_->SelLength() != 0) return true;
      const int at = editor_->SelStart();
      const bool edge = key == VK_LEFT ? at == 0 : at == static_cast<int>(editor_->Text().size());
      if (!edge) return true;
      KeyAction(key, shift);
      return false;
    }
    default: return true;
  }
}

bool TStringGrid::EditorKeyPress(WPARAM& wp) {
  if (!KeyPress(wp)) return false;
  // Keys that end or leave the edit type nothing.
  return wp != '\r' && wp != '\t' && wp != VK_ESCAPE;
}

void TStringGrid::FocusGained(HWND from) {
  if (!OwnsWindow(from) && OnEnter) OnEnter(this);
  InvalidateCell(col_, row_);
}

void TStringGrid::FocusLost(HWND to) {
  if (!OwnsWindow(to) && OnExit) OnExit(this);
  InvalidateCell(col_, row_);
}

// ---- painting -----------------------------------------------------------

void TStringGrid::BeginUpdate() { ++updating_; }

void TStringGrid::EndUpdate() {
  if (updating_ == 0 || --updating_ > 0) return;
  SizeChanged();
}

void TStringGrid::InvalidateGrid() {
  if (hwnd_ && !Updating()) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TStringGrid::InvalidateCell(int c, int r) {
  if (!hwnd_ || Updating()) return;
  const RECT rect = CellRect(c, r);
  if (rect.right > rect.left) ::InvalidateRect(hwnd_, &rect, FALSE);
}

void TStringGrid::InvalidateRange(const TGridRect& g) {
  if (!hwnd_ || Updating()) return;
  const int l = std::max(g.Left, leftCol_), t = std::max(g.Top, topRow_);
  const int r = std::min(g.Right, LastVisibleCol()), b = std::min(g.Bottom, LastVisibleRow());
  if (l > r || t > b) return;
  const RECT a = CellRect(l, t), z = CellRect(r, b);
  const RECT both{a.left, a.top, z.right, z.bottom};
  ::InvalidateRect(hwnd_, &both, FALSE);
}

void TStringGrid::DrawCell(int c, int r, const RECT& rect, TGridDrawState state) {
  const bool fixed = (state & gdFixed) != 0;
  const bool highlight = (state & gdSelected) && (!(state & gdFocused) || (options_ & goDrawFocusSelected));
  canvas_.SetBrushColor(fixed ? fixedColor_ : highlight ? clHighlight : color_);
  canvas_.Font().SetColor(highlight && !fixed ? clHighlightText : font_.Color());
  if (OnGetCellText) canvas_.TextRect(rect, rect.left + kTextMargin, rect.top + kTextMargin, Cell(c, r));
  else canvas_.TextRect(rect, rect.left + kTextMargin, rect.top + kTextMargin, cells_[Index(c, r)]);
  if (fixed && (options_ & goFixedVertLine) && (options_ & goFixedHorzLine)) {
    RECT edge = rect;
    ::DrawEdge(canvas_.Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
  }
  if (OnDrawCell) OnDrawCell(this, c, r, rect, state);
  if ((state & gdFocused) && !editorMode_ && !(options_ & goDrawFocusSelected)) {
    ::SetTextColor(canvas_.Handle(), RGB(0, 0, 0));
    ::SetBkColor(canvas_.Handle(), RGB(255, 255, 255));
    ::DrawFocusRect(canvas_.Handle(), &rect);
  }
}

void TStringGrid::Paint(HDC dc, const RECT& clip) {
  const SIZE size = ClientSize();
  canvas_.SetHandle(dc);
  TFont& font = canvas_.Font();
  if (font.Name() != font_.Name() || font.Size() != font_.Size() || font.StyleBits() != font_.StyleBits())
    font.Assign(font_);
  canvas_.SetBrushColor(color_);
  canvas_.FillRect(clip);

  // The columns and rows in view with their left and top edges.
  struct Span {
    int index, start, line;
  };
  std::vector<Span> cols, rows;
  int x = 0;
  for (int c = 0; c < colCount_ && x < size.cx; ++c) {
    if (c == fixedCols_) c = leftCol_;
    if (c >= colCount_) break;
    const int line = c < fixedCols_ ? FixedVertLine() : VertLine();
    cols.push_back({c, x, line});
    x += colWidths_[static_cast<size_t>(c)] + line;
  }
  const int right = std::min<int>(x, size.cx);
  int y = 0;
  for (int r = 0; r < rowCount_ && y < size.cy; ++r) {
    if (r == fixedRows_) r = topRow_;
    if (r >= rowCount_) break;
    const int line = r < fixedRows_ ? FixedHorzLine() : HorzLine();
    rows.push_back({r, y, line});
    y += rowHeight_ + line;
  }
  const int bottom = std::min<int>(y, size.cy);

  const bool focused = OwnsWindow(::GetFocus());
  const TGridRect sel = Selection();
  for (const Span& row : rows) {
    if (row.start >= clip.bottom || row.start + rowHeight_ <= clip.top) continue;
    for (const Span& col : cols) {
      const int w = colWidths_[static_cast<size_t>(col.index)];
      if (col.start >= clip.right || col.start + w <= clip.left) continue;
      const RECT rect{col.start, row.start, col.start + w, row.start + rowHeight_};
      TGridDrawState state = 0;
      if (col.index < fixedCols_ || row.index < fixedRows_) {
        state = gdFixed;
      } else {
        if (col.index >= sel.Left && col.index <= sel.Right && row.index >= sel.Top && row.index <= sel.Bottom)
          state |= gdSelected;
        if (focused && col.index == col_ && row.index == row_) state |= gdFocused;
      }
      DrawCell(col.index, row.index, rect, state);
    }
  }

  // Grid lines: the fixed part's darker.
  const int fixedWidth = FixedWidth(), fixedHeight = FixedHeight();
  auto line = [&](int l, int t, int r, int b, bool fixed) {
    if (l >= r || t >= b) return;
    canvas_.SetBrushColor(fixed ? kFixedLineColor : kLineColor);
    canvas_.FillRect({l, t, r, b});
  };
  for (const Span& col : cols) {
    if (!col.line) continue;
    const int lx = col.start + colWidths_[static_cast<size_t>(col.index)];
    const bool fixedCol = col.index < fixedCols_;
    line(lx, 0, lx + 1, std::min(fixedHeight, bottom), true);
    line(lx, fixedHeight, lx + 1, bottom, fixedCol);
  }
  for (const Span& row : rows) {
    if (!row.line) continue;
    const int ly = row.start + rowHeight_;
    const bool fixedRow = row.index < fixedRows_;
    line(0, ly, std::min(fixedWidth, right), ly + 1, true);
    line(fixedWidth, ly, right, ly + 1, fixedRow);
  }
  canvas_.SetHandle(nullptr);
}

void TStringGrid::PaintBuffered() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd_, &ps);
  const SIZE size = ClientSize();
  if (!Updating() && size.cx > 0 && size.cy > 0) {
    if (!buffer_ || bufferSize_.cx != size.cx || bufferSize_.cy != size.cy) {
      buffer_.reset();
      buffer_.reset(::CreateCompatibleBitmap(dc, size.cx, size.cy));
      bufferSize_ = size;
    }
    const platform::UniqueMemoryDc mem(::CreateCompatibleDC(dc));
    HGDIOBJ old = ::SelectObject(mem.get(), buffer_.get());
    const RECT& r = ps.rcPaint;
    Paint(mem.get(), r);
    ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem.get(), r.left, r.top, SRCCOPY);
    ::SelectObject(mem.get(), old);
  }
  ::EndPaint(hwnd_, &ps);
}

LRESULT TStringGrid::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      PaintBuffered();
      return 0;
    case WM_PRINTCLIENT: {
      const SIZE size = ClientSize();
      Paint(reinterpret_cast<HDC>(wp), RECT{0, 0, size.cx, size.cy});
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      SizeChanged();
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (options_ & goTabs) code |= DLGC_WANTTAB;
      const auto* m = reinterpret_cast<const MSG*>(lp);
      if ((options_ & goEditing) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (KeyDown(wp)) KeyAction(static_cast<WORD>(wp), KeyboardShiftState());
      return 0;
    case WM_CHAR:
      if (KeyPress(wp) && (options_ & goEditing) && wp >= ' ' && wp != 0x7F) ShowEditorChar(static_cast<wchar_t>(wp));
      return 0;
    case WM_SETFOCUS:
      FocusGained(reinterpret_cast<HWND>(wp));
      if (editorMode_ && editor_->HandleAllocated() && ::IsWindowVisible(editor_->hwnd_)) editor_->SetFocus();
      return DefaultHandler(msg, wp, lp);
    case WM_KILLFOCUS:
      FocusLost(reinterpret_cast<HWND>(wp));
      return DefaultHandler(msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), (wp & MK_SHIFT) != 0);
      if (msg == WM_LBUTTONDBLCLK && (options_ & goEditing) && !editorMode_) ShowEditor(true);
      if (msg == WM_LBUTTONDBLCLK && OnDblClick) OnDblClick(this);
      return TWinControl::WndProc(WM_LBUTTONDOWN, wp, lp);
    case WM_MOUSEMOVE:
      if (dragging_ && (wp & MK_LBUTTON)) MouseMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      break;
    case WM_LBUTTONUP:
      if (dragging_) {
        dragging_ = false;
        ::ReleaseCapture();
      }
      break;
    case WM_CAPTURECHANGED:
      dragging_ = false;
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wp));
      return 0;
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      wheelDelta_ += static_cast<short>(HIWORD(wp));
      const int notches = wheelDelta_ / WHEEL_DELTA;
      wheelDelta_ -= notches * WHEEL_DELTA;
      if (notches) SetTopRow(topRow_ - notches * static_cast<int>(std::max(1u, lines)));
      return 0;
    }
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

}  // namespace ts::ui
