#pragma once
// The string grid: a window of cells drawn by the toolkit itself (fixed rows
// and columns, selection, grid lines, scroll bars), with an in-place editor
// on the current cell. Only the visible cells are drawn, into a buffer that
// is copied to the window at once.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "ui/canvas.h"
#include "ui/controls.h"

namespace ts::ui {

enum TGridOptionBits : unsigned {
  goFixedVertLine = 1,
  goFixedHorzLine = 2,
  goVertLine = 4,
  goHorzLine = 8,
  goRangeSelect = 16,
  goDrawFocusSelected = 32,
  goEditing = 64,
  goTabs = 128,
  goThumbTracking = 256,
  // With goEditing: the editor opens on every cell that becomes current.
  goAlwaysShowEditor = 512
};
using TGridOptions = unsigned;

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

enum TGridDrawStateBits : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

class TStringGrid;

// The editor of the current cell: an EDIT window on the grid. The keys typed
// into it reach the grid's key events first.
class TInplaceEdit : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TInplaceEdit(TStringGrid* grid);
  std::string Text() const;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  // 0: no limit. Applies to typing.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  int SelStart() const;
  void SetSelStart(int v);
  int SelLength() const;
  void SetSelLength(int v);
  void SelectAll();

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  friend class TStringGrid;
  // Puts a text in without telling the grid.
  void SetTextQuietly(const std::string& t);

  TStringGrid* grid_;
  bool readOnly_ = false;
  int maxLength_ = 0;
  bool quiet_ = false;
};

class TStringGrid : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TStringGrid(TComponent* owner);
  ~TStringGrid() override;

  int ColCount() const { return colCount_; }
  void SetColCount(int n);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  // Setting the default width gives it to every column.
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int w);
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultRowHeight(int h);
  int ColWidth(int c) const;
  void SetColWidth(int c, int w);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor c);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions o);

  // Raw bytes; a cell outside the grid reads as empty and takes no text.
  std::string Cell(int c, int r) const;
  // For a grid without OnGetCellText.
  void SetCell(int c, int r, const std::string& text);
  void ClearColumn(int c);

  // When set, the cells' texts come from here (the model the grid shows)
  // and the grid keeps only what was typed into the current cell, until the
  // cursor leaves the cell or the cell is reloaded.
  std::function<std::string(int col, int row)> OnGetCellText;
  // The model changed under every cell: what was typed goes, an open editor
  // takes its cell's new text, all is drawn again.
  void ReloadCells();
  // The same for one cell.
  void ReloadCell(int c, int r);

  int Col() const { return col_; }
  int Row() const { return row_; }
  // Move the current cell (OnSelectCell may refuse) and keep it in view;
  // the selection becomes the cell alone.
  void SetCol(int c) { FocusCell(c, row_); }
  void SetRow(int r) { FocusCell(col_, r); }
  void FocusCell(int c, int r);

  int TopRow() const { return topRow_; }
  void SetTopRow(int r);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int c);
  // Scrolling rows wholly in view from TopRow.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // The current cell alone unless goRangeSelect.
  TGridRect Selection() const;
  void SetSelection(TGridRect r);

  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool v);
  TInplaceEdit* InplaceEditor() { return editor_; }

  // Client coordinates to a cell; false outside cells.
  bool MouseToCell(int x, int y, int& col, int& row) const;
  // The cell's rectangle without its grid lines; empty when out of view.
  RECT CellRect(int c, int r) const;
  TCanvas& Canvas() { return canvas_; }

  // Changes in between draw nothing; the end draws the grid once.
  void BeginUpdate();
  void EndUpdate();

  std::function<void(TObject* sender, int col, int row, bool& canSelect)> OnSelectCell;
  // After each change of the editor's text, the cell already holding it.
  std::function<void(TObject* sender, int col, int row, const std::string& value)> OnSetEditText;
  // A double click on a cell or in the cell's editor.
  TNotifyEvent OnDblClick;
  // After the default drawing of a cell, the canvas still set up for it.
  std::function<void(TObject* sender, int col, int row, RECT rect, TGridDrawState state)> OnDrawCell;

 protected:
  // A grid whose editor `makeEditor` creates (a kind of TInplaceEdit).
  TStringGrid(TComponent* owner, const std::function<TInplaceEdit*(TStringGrid*)>& makeEditor);
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void FontChanged() override;
  void ScaleChanged(int fromDpi) override;

 private:
  friend class TInplaceEdit;

  size_t Index(int c, int r) const {
    return static_cast<size_t>(r) * static_cast<size_t>(colCount_) + static_cast<size_t>(c);
  }
  bool Updating() const { return updating_ > 0; }
  // Line widths after fixed and scrolling cells, by the options.
  int FixedVertLine() const { return (options_ & goFixedVertLine) ? 1 : 0; }
  int FixedHorzLine() const { return (options_ & goFixedHorzLine) ? 1 : 0; }
  int VertLine() const { return (options_ & goVertLine) ? 1 : 0; }
  int HorzLine() const { return (options_ & goHorzLine) ? 1 : 0; }
  SIZE ClientSize() const;
  int FixedWidth() const;
  int FixedHeight() const;
  int ColLeft(int c) const;  // client x of a visible column's left edge
  int RowTop(int r) const;
  int RowsThatFit() const;
  bool InView(int c, int r) const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  int LastVisibleCol() const;  // last column with any part in view
  int LastVisibleRow() const;

  void SizeChanged();
  // Moves the current cell; with `extend` the anchor stays.
  bool MoveCurrent(int c, int r, bool extend);
  void ScrollInView(int c, int r);
  void SetTopLeft(int top, int left);
  void KeyAction(WORD key, TShiftState shift);
  void InvalidateCell(int c, int r);
  void InvalidateRange(const TGridRect& g);
  void InvalidateGrid();
  void UpdateScrollBars();
  void SetScrollBar(int bar, int max, int page, int pos);
  void Scroll(int bar, int code);
  void MouseDown(int x, int y, bool shift);
  void MouseMove(int x, int y);

  // The editor.
  void ShowEditor(bool selectAll);
  void ShowEditorChar(wchar_t unit);
  void HideEditor();
  void PlaceEditor();
  void EditorChanged();
  void CancelEdit();
  bool EditorKeyDown(WPARAM& wp);
  bool EditorKeyPress(WPARAM& wp);
  void FocusGained(HWND from);
  void FocusLost(HWND to);
  bool OwnsWindow(HWND h) const;

  void PaintBuffered();
  void Paint(HDC dc, const RECT& clip);
  void DrawCell(int c, int r, const RECT& rect, TGridDrawState state);

  int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
  int defaultColWidth_ = 64, rowHeight_ = 24;
  std::vector<int> colWidths_;
  // The sizes as given at 96 DPI.
  TDesignLength designColWidth_, designRowHeight_;
  std::vector<TDesignLength> designColWidths_;
  std::vector<std::string> cells_;  // row after row
  TColor fixedColor_ = clBtnFace;
  TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  int col_ = 1, row_ = 1, anchorCol_ = 1, anchorRow_ = 1;
  int topRow_ = 1, leftCol_ = 1;
  bool editorMode_ = false;
  std::string editOriginal_;  // the cell's text when the editor opened
  // With OnGetCellText: the text last typed into the current cell.
  struct Typed {
    bool held = false;
    int col = 0, row = 0;
    std::string text;
  } typed_;
  // The cursor moves to (c, r): what was typed elsewhere goes.
  void DropTypedUnlessAt(int c, int r);
  TInplaceEdit* editor_;
  TCanvas canvas_;
  int updating_ = 0;
  bool dragging_ = false;
  bool inScrollUpdate_ = false, scrollAgain_ = false;
  struct ScrollState {
    int max = -1, page = -1, pos = -1;
    bool operator==(const ScrollState&) const = default;
  };
  ScrollState vertBar_, horzBar_;  // as last given to the bars
  int wheelDelta_ = 0;
  // The paint buffer, kept while the size stays.
  platform::UniqueGdiObject buffer_;
  SIZE bufferSize_{0, 0};
};

}  // namespace ts::ui
