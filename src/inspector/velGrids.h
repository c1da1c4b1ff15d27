#pragma once
// The property inspector: the published properties of one object as a
// name/value grid whose values are edited in place and written into the
// live object; a second page lists its events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/comctrls.h"
#include "ui/imglist.h"
#include "ui/pagectrl.h"
#include "ui/stdctrls.h"
#include "ui/strings.h"
#include "ui/velgrid.h"

namespace ts::inspector {

enum TvelLang { lgNone, lgEnglish, lgRussian };

// An event handler of the application: "Owner.Method", the type of the
// event it was found on, and that event (a handler is assigned by copying it).
struct THandlerEntry {
  std::string text;
  std::string eventType;
  const void* event;
};

class TvelPnlInspector : public ui::TPanel {
  TS_CLASS_INFO()
 public:
  explicit TvelPnlInspector(ui::TComponent* owner);
  ~TvelPnlInspector() override;

  // Rebuilds both grids for `object` (null: both stay empty).
  void ShowObject(ui::TObject* object);
  ui::TObject* Inspected() const { return inspected_; }

  bool Filter() const { return filter_; }
  void SetFilter(bool v);
  ui::TStrings& FilterItems() { return filterItems_; }
  void SetFilterItems(const ui::TStrings& items) { filterItems_.Assign(items); }
  TvelLang Language() const { return language_; }
  void SetLanguage(TvelLang l) { language_ = l; }
  // Property names with their Russian and English display names.
  ui::TStringList& PropNames() { return propNames_; }
  ui::TStringList& RusNames() { return rusNames_; }
  ui::TStringList& EngNames() { return engNames_; }

  ui::TLabel* TitleLabel() const { return title_; }
  ui::TvelCombo* ObjectSelector() const { return selector_; }
  ui::TPageControl* Pages() const { return pages_; }
  ui::TvelStringGrid* PropertiesGrid() const { return props_; }
  ui::TvelStringGrid* EventsGrid() const { return events_; }
  ui::TvelDropDown* DropDown() const { return dropDown_; }
  const std::vector<THandlerEntry>& Handlers() const { return handlers_; }
  // The pictures of the drop-down list's cursors, made on first use.
  ui::TImageList* CursorImages();

  // Whether a non-event property gets a row (writes readable values back).
  bool IsEditable(ui::TObject& instance, const ui::TPropInfo& prop);
  // Expands or collapses the current row of the properties grid.
  void ToggleExpand();
  // The editor's text into the property of the active grid's current row.
  void ApplyValue();
  // Every row's value read again.
  void RefreshValues();
  // The value button of an ellipsis row.
  void EditByDialog();
  // Fills the drop-down list for the current row and, with `show`, opens it
  // below the editor.
  void DropDownList(bool show = true);
  // The editor of a row (decided when its value cell is entered).
  ui::TEditType EditTypeOf(ui::TvelStringGrid* grid, int row) const;
  int NameRow() const { return nameRow_; }
  std::string LastProperty() const { return lastProperty_; }
  ui::TvelStringGrid* ActiveGrid() const;

 private:
  void BuildSelector();
  void AddHandlers(ui::TComponent* top, ui::TComponent* c);
  std::string HandlerText(const void* event) const;
  void AddPropertyRow(ui::TObject& object, const ui::TPropInfo& prop);
  std::string NameCell(const ui::TStructGrid& rec, int indent, char marker) const;
  std::string DisplayName(const ui::TStructGrid& rec) const;
  void ApplyDisplayNames();
  void ApplyFilter();
  void SortGrids();
  void RowEntered(ui::TvelStringGrid* grid, int row);
  void EditorKey(ui::TvelStringGrid* grid, WORD key);
  void EditorDblClick(ui::TvelStringGrid* grid);
  void ButtonClick(ui::TvelStringGrid* grid);
  void TakeListItem();
  void PlaceDropDown(ui::TvelStringGrid* grid);
  void DrawListItem(ui::TvelList* list, int index, HDC dc, RECT rect, bool selected);
  void FillList(const ui::TStructGrid& rec, const std::string& editText);
  void WriteValue(ui::TvelStringGrid* grid, int row);
  void WriteBackOwner(ui::TvelStringGrid* grid, int row);
  void ToggleSetMember(ui::TvelStringGrid* grid, int row, const std::string& text);
  int SetRowAbove(ui::TvelStringGrid* grid, int row) const;
  void ValueError();
  void RowInformation(ui::TvelStringGrid* grid, int row);
  std::string RowValueText(ui::TvelStringGrid* grid, int row) const;

  ui::TLabel* title_;
  ui::TvelCombo* selector_;
  ui::TPageControl* pages_;
  ui::TvelStringGrid* props_;
  ui::TvelStringGrid* events_;
  ui::TvelDropDown* dropDown_;
  ui::TImageList* cursorImages_;
  std::vector<int> cursorImageIndex_;  // by the cursor list's order; -1: none
  std::vector<THandlerEntry> handlers_;
  std::vector<std::pair<const void*, std::string>> assigned_;  // events the inspector assigned
  std::vector<std::string> expandable_;
  ui::TStringList filterItems_, propNames_, rusNames_, engNames_;
  bool filter_ = true;
  TvelLang language_ = lgRussian;
  ui::TObject* inspected_ = nullptr;
  int nameRow_ = 0;
  std::string lastProperty_;
  bool building_ = false;
  // The type of the list last filled, and its kind.
  enum class ListKind { None, Color, Cursor, Other } listKind_ = ListKind::None;
  ui::TvelStringGrid* listGrid_ = nullptr;
  const ui::TStructGrid* listRecord_ = nullptr;  // the row the list was filled for
};

// The object tree window while it exists: after each write the inspector
// has it rebuild the texts of the nodes that show the inspected component.
std::function<void(ui::TComponent*)>& ObjectTreeRefresher();

}  // namespace ts::inspector
