#pragma once
// The grid family of the property inspector: a two-column string grid whose
// rows carry a record of the property they show, an in-place editor with a
// value button at the cell's right edge, an owner-drawn list in a drop-down
// window and a combo box that reports a choice only when it is made.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/combobox.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/listbox.h"

namespace ts::ui {

// The editor of a row: edNormal text; edList text and a drop-down arrow;
// edPointer read-only text and an ellipsis; edNormalSet read-only text;
// edPointerChange text and an ellipsis.
enum TEditType { edNormal, edList, edPointer, edNormalSet, edPointerChange };

// What a row shows: the property (its type information), by name, of
// `instance`, with its two display names.
struct TStructGrid {
  const TPropInfo* type = nullptr;
  std::string propName;
  TObject* instance = nullptr;
  std::string rusName;
  std::string engName;
};

class TvelStringGrid;

class TvelInplaceEdit : public TInplaceEdit {
  TS_CLASS_INFO()
 public:
  explicit TvelInplaceEdit(TvelStringGrid* grid);
  TEditType EditType() const { return editType_; }
  // Read-only for edPointer and edNormalSet; a button for edList, edPointer
  // and edPointerChange.
  void SetEditType(TEditType t);
  bool HasButton() const { return editType_ == edList || editType_ == edPointer || editType_ == edPointerChange; }
  // The square button right of the text, in screen coordinates (empty when
  // there is none or the editor is hidden).
  RECT ButtonScreenRect() const;
  // As a click on the button.
  void ClickButton();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  int ButtonWidth() const;
  void FrameChanged();
  void PaintButton();
  TvelStringGrid* vgrid_;
  TEditType editType_ = edNormal;
  bool tracking_ = false, pressed_ = false;
};

class TvelStringGrid : public TStringGrid {
  TS_CLASS_INFO()
 public:
  explicit TvelStringGrid(TComponent* owner);
  TvelInplaceEdit* Editor() { return static_cast<TvelInplaceEdit*>(InplaceEditor()); }

  // Rows with data, each with its record (the grid keeps one empty row when
  // there is none).
  int Rows() const { return static_cast<int>(records_.size()); }
  void ClearRows();
  int AddRow(const std::string& name, const std::string& value, std::unique_ptr<TStructGrid> record);
  void InsertRow(int at, const std::string& name, const std::string& value, std::unique_ptr<TStructGrid> record);
  void DeleteRow(int row);
  // Null for a row without a record or outside the rows.
  TStructGrid* Record(int row) const;
  // Orders the rows by their name cells; records move with their rows.
  void SortRows(const std::function<bool(const std::string& a, const std::string& b)>& less);

  // A row became current.
  std::function<void(TObject* sender, int row)> OnRowSelected;
  // Enter or F3 in the editor.
  std::function<void(TObject* sender, WORD key)> OnEditorKey;
  // A double click in the editor (the grid's OnDblClick is outside it).
  TNotifyEvent OnEditorDblClick;
  TNotifyEvent OnEditButtonClick;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TvelInplaceEdit;
  void FitValueColumn();
  std::vector<std::unique_ptr<TStructGrid>> records_;
};

// An owner-drawn list of fixed item height whose items carry an object. A
// click (on release) or Enter takes the selected item; Escape cancels.
class TvelList : public TCustomListBox {
  TS_CLASS_INFO()
 public:
  explicit TvelList(TComponent* owner);

  // Draws item `index`; without it the text is written.
  std::function<void(TvelList* sender, int index, HDC dc, RECT rect, bool selected)> OnDrawItem;
  TNotifyEvent OnTake;
  TNotifyEvent OnCancel;

 protected:
  void GetCreateParams(CreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void DrawItem(const DRAWITEMSTRUCT& di) override;
};

// The borderless, stay-on-top window that holds a drop-down list; it hides
// when it loses the activation.
class TvelDropDown : public TForm {
  TS_CLASS_INFO()
 public:
  explicit TvelDropDown(TComponent* owner);
  TvelList* List() const { return list_; }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TvelList* list_;
};

// A drop-down list of items that reports a choice (OnSelect) only when an
// item is picked with the mouse or Enter is pressed: browsing with the keys
// does not.
class TvelCombo : public TComboBox {
  TS_CLASS_INFO()
 public:
  explicit TvelCombo(TComponent* owner);
  TNotifyEvent OnSelect;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool dropped_ = false;
};

}  // namespace ts::ui
