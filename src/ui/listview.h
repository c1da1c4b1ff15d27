#pragma once
// The list view of the common controls: report, icon, small icon and list
// styles, multiple selection, images, custom drawing of items, column clicks
// and sorting by a compare function.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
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
  int ImageIndex() const { return image_; }
  void SetImageIndex(int i);
  void* Data() const { return data_; }
  void SetData(void* d) { data_ = d; }
  // Position in the list's current order.
  int Index() const;
  bool Selected() const;
  void SetSelected(bool v);
  void Delete();
  RECT DisplayRect(int code) const;  // LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL

 private:
  friend class TListView;
  TListView* owner_;
  std::string caption_;
  std::vector<std::string> subItems_;
  int image_ = -1;
  void* data_ = nullptr;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

struct TCustomDrawItem {
  HDC dc;
  TListItem* item;
  UINT state;          // CDIS_xxx of the item being drawn
  bool defaultDraw = true;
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
  void SetSmallImages(TImageList* il);
  void SetLargeImages(TImageList* il);
  TImageList* SmallImages() const { return small_; }
  TImageList* LargeImages() const { return large_; }

  // Columns.
  void ClearColumns();
  void AddColumn(const std::string& caption, int width, int align = LVCFMT_LEFT);
  int ColumnCount() const;
  std::string ColumnCaption(int i) const;
  int ColumnWidth(int i) const;
  void SetColumnWidth(int i, int width);  // or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER

  // Items, in the list's current order.
  TListItem* AddItem();
  int Count() const;
  TListItem* Item(int index) const;
  void DeleteItem(TListItem* item);
  void Clear();
  TListItem* Selected() const;  // first selected in list order
  int SelCount() const;
  std::vector<TListItem*> SelectedItems() const;
  void ClearSelection();
  void BeginUpdate();
  void EndUpdate();
  // Sorts with a comparison of two items (<0, 0, >0).
  void CustomSort(const std::function<int(TListItem*, TListItem*)>& compare);

  std::function<void(TObject*, int column)> OnColumnClick;
  std::function<void(TObject*, TCustomDrawItem&)> OnCustomDrawItem;
  TNotifyEvent OnDblClick;

  // The selected row, drawn without the selected state (the list has no
  // focus), gets its icon rectangle less a pixel at top and bottom filled
  // with the button face first.
  void MarkSelectedRow(const TCustomDrawItem& info);

  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  int IndexOf(const TListItem* item) const;

 protected:
  void GetCreateParams(CreateParams& p) override;
  void HandleCreated() override;

 private:
  friend class TListItem;
  void UpdateItem(TListItem* item);
  std::vector<std::unique_ptr<TListItem>> items_;
  TViewStyle viewStyle_ = vsReport;
  bool multiSelect_ = false, rowSelect_ = false, gridLines_ = false;
  TImageList* small_ = nullptr;
  TImageList* large_ = nullptr;
  int updates_ = 0;

 public:
  // Report and list views: the first row in view (0 in the icon views).
  int TopIndex() const;
  // Report view: scrolls the rows so that row `index` is the first in view,
  // as far as the rows below it allow.
  void ScrollToTop(int index);
};

}  // namespace ts::ui
