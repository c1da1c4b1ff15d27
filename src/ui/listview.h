#pragma once
// The list view of the common controls: report, icon, small icon and list
// styles, multiple selection, check boxes, images, custom drawing of items,
// column clicks and sorting by a compare function.
//
// The rows live in the list's own storage, in the list's order, and each
// knows its index: a row is found without a search, and the control asks for
// texts and images as it draws them, so a cell update is one redraw of its
// row. In owner-data mode the control holds only the number of rows and
// their selection and focus; otherwise it holds one entry a row (its states
// and the item as its parameter).
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/controls.h"

namespace ts::ui {

class TImageList;
class TListView;

class TListItem {
 public:
  explicit TListItem(TListView* owner) : owner_(owner) {}
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  // Sub-item texts: column 1 is SubItem(0).
  const std::vector<std::string>& SubItems() const { return subItems_; }
  void AddSubItem(const std::string& s);
  void SetSubItem(int i, const std::string& s);
  std::string SubItem(int i) const { return i >= 0 && i < static_cast<int>(subItems_.size()) ? subItems_[i] : ""; }
  // The text of column `column` (0: the caption).
  const std::string& Text(int column) const;
  int ImageIndex() const { return image_; }
  void SetImageIndex(int i);
  void* Data() const { return data_; }
  void SetData(void* d) { data_ = d; }
  // Position in the list's current order.
  int Index() const { return index_; }
  bool Selected() const;
  void SetSelected(bool v);
  bool Focused() const;
  void SetFocused(bool v);
  // The check box of a list with check boxes.
  bool Checked() const;
  void SetChecked(bool v);
  void Delete();
  RECT DisplayRect(int code) const;  // LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL

 private:
  friend class TListView;
  TListView* owner_;
  int index_ = -1;
  std::string caption_;
  std::vector<std::string> subItems_;
  int image_ = -1;
  void* data_ = nullptr;
  bool checked_ = false;  // owner-data lists
  std::vector<int> widths_;  // text widths of the cells, measured at need (empty: not yet)
};

// A row handed to a bulk insert.
struct TListRow {
  std::string caption;
  std::vector<std::string> subItems;
  int image = -1;
  void* data = nullptr;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

struct TCustomDrawItem {
  HDC dc;
  TListItem* item;
  UINT state;          // CDIS_xxx of the item being drawn
  bool defaultDraw = true;
  int index = -1;      // the row drawn
};

class TListView : public TWinControl {
  TS_CLASS_INFO()
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle v);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool v);
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool v);
  // Owner-data (virtual) mode, for lists of many rows: the control keeps no
  // texts of its own. Changing it on a live list makes the window anew with
  // the same columns and rows.
  bool OwnerData() const { return ownerData_; }
  void SetOwnerData(bool v);
  void SetSmallImages(TImageList* il);
  void SetLargeImages(TImageList* il);
  TImageList* SmallImages() const { return small_; }
  TImageList* LargeImages() const { return large_; }

  // Columns.
  void ClearColumns();
  // The width is at 96 DPI (scaled to the list's DPI).
  void AddColumn(const std::string& caption, int width, int align = LVCFMT_LEFT);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  std::string ColumnCaption(int i) const;
  int ColumnWidth(int i) const;
  void SetColumnWidth(int i, int width);  // or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER
  // Every column as wide as its widest cell or its header, the last one at
  // least to the right edge, as LVSCW_AUTOSIZE_USEHEADER does; a row's texts
  // are measured once after each change, so a call costs next to nothing per
  // unchanged row.
  void AutoSizeColumns();

  // Items, in the list's current order.
  TListItem* AddItem();
  TListItem* InsertItem(int index);
  // Inserts the rows before row `index` (Count() appends) in one go, the
  // drawing held meanwhile; answers the index of the first.
  int InsertItems(int index, std::vector<TListRow> rows);
  int AddItems(std::vector<TListRow> rows) { return InsertItems(Count(), std::move(rows)); }
  int Count() const { return Sourced() ? dataCount_ : static_cast<int>(items_.size()); }
  TListItem* Item(int index) const;
  void DeleteItem(TListItem* item);
  void Clear();
  TListItem* Selected() const;  // first selected in list order
  int SelCount() const;
  std::vector<TListItem*> SelectedItems() const;
  void ClearSelection();
  TListItem* ItemFocused() const;
  void BeginUpdate();
  void EndUpdate();
  // Inside BeginUpdate/EndUpdate: the drawing is held.
  bool Updating() const { return updates_ > 0; }
  // Sorts with a comparison of two items (<0, 0, >0); items that compare
  // equal keep their order. Selection, focus and checks stay with the items.
  void CustomSort(const std::function<int(TListItem*, TListItem*)>& compare);

  // Rows kept outside the list: an owner-data list with OnData holds no
  // items (Item() answers null). SetDataCount gives the number of rows and
  // draws them anew; the control asks OnData for a cell's text as it draws,
  // a check box shows OnDataChecked, and a click or Space on it calls
  // OnDataCheck. Rows are then named by index.
  std::function<std::string_view(int row, int column)> OnData;
  std::function<bool(int row)> OnDataChecked;
  std::function<void(int row, bool checked)> OnDataCheck;
  void SetDataCount(int count);
  // Rows moved or removed outside the list: row i is now row moved[i] (-1:
  // gone), `count` rows are left; selection, focus and mark follow them.
  void DataRowsMoved(const std::vector<long>& moved, int count);
  int SelectedIndex() const;  // first selected row, -1: none
  std::vector<int> SelectedIndices() const;
  bool IndexSelected(int index) const { return ItemState(index, LVIS_SELECTED) != 0; }
  void SetIndexSelected(int index, bool v) { SetItemState(index, v ? LVIS_SELECTED : 0, LVIS_SELECTED); }

  std::function<void(TObject*, int column)> OnColumnClick;
  std::function<void(TObject*, TCustomDrawItem&)> OnCustomDrawItem;
  TNotifyEvent OnDblClick;

  // The selected row, drawn without the selected state (the list has no
  // focus), gets its icon rectangle less a pixel at top and bottom filled
  // with the button face first.
  void MarkSelectedRow(const TCustomDrawItem& info);

  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  int IndexOf(const TListItem* item) const;

  // Report and list views: the first row in view (0 in the icon views).
  int TopIndex() const;
  // Report view: scrolls the rows so that row `index` is the first in view,
  // as far as the rows below it allow.
  void ScrollToTop(int index);

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;
  void ScaleChanged(int fromDpi) override;
  // A list with a key handler takes Enter before the form's buttons do.
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TListItem;
  struct Column {
    std::string caption;
    int width;
    int align;
    TDesignLength design;
  };
  // The list's own messages go straight to the list-view class procedure,
  // past the subclass chain, which has nothing to add to them.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  // A cell or the image of a row changed: the control draws the row anew.
  void RowChanged(TListItem* item);
  void PutColumn(int i);
  void RedrawRow(int index);
  UINT ItemState(int index, UINT mask) const;
  void SetItemState(int index, UINT state, UINT mask);
  void PutRows(int first, int count);
  void Renumber(int from);
  // Runs `reorder` on the rows; an owner-data list's selection and focus,
  // held by the control by index, follow the items.
  void KeepStates(const std::function<void()>& reorder);
  bool GetDispInfo(LVITEMW& it);
  int FindRow(const LVFINDINFOW& fi, int start) const;
  bool ToggleCheckAt(POINT pt);
  void ToggleCheck(int index);
  bool Sourced() const { return ownerData_ && OnData != nullptr; }
  std::string_view CellText(int row, int column) const;

  std::vector<std::unique_ptr<TListItem>> items_;
  std::vector<Column> columns_;
  TViewStyle viewStyle_ = vsReport;
  bool multiSelect_ = false, rowSelect_ = false, gridLines_ = false, checkboxes_ = false, ownerData_ = false;
  TImageList* small_ = nullptr;
  TImageList* large_ = nullptr;
  int updates_ = 0;
  WNDPROC classProc_ = nullptr;
  int dataCount_ = 0;
  // Widths of texts of rows kept outside, measured once each.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> dataWidths_;
};

}  // namespace ts::ui
