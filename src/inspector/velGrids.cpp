#include "inspector/velGrids.h"

#include "base/ansi_text.h"

namespace ts::inspector {

using namespace ui;

const TClassInfo& TvelPnlInspector::StaticClass() {
  static const TClassInfo info("TvelPnlInspector", &TPanel::StaticClass());
  return info;
}

TvelPnlInspector::TvelPnlInspector(TComponent* owner) : TPanel(owner) {
  SetBounds(0, 0, 250, 360);
  SetColor(clBtnFace);
  TComponent* partsOwner = owner;
  title_ = new TLabel(partsOwner);
  title_->SetParent(this);
  title_->SetAlign(alTop);
  title_->SetAlignment(taCenter);
  selector_ = new TComboBox(partsOwner);
  selector_->SetParent(this);
  selector_->SetAlign(alTop);
  pages_ = new TPageControl(partsOwner);
  pages_->SetParent(this);
  pages_->SetAlign(alClient);
  const char16_t* captions[] = {u"Свойства", u"События"};
  TStringGrid* grids[2];
  for (int i = 0; i < 2; ++i) {
    auto* sheet = new TTabSheet(partsOwner);
    sheet->SetPageControl(pages_);
    sheet->SetCaption(Utf16ToAnsi(captions[i]));
    grids[i] = new TStringGrid(partsOwner);
    grids[i]->SetParent(sheet);
    grids[i]->SetAlign(alClient);
    grids[i]->SetColCount(2);
    grids[i]->SetFixedCols(0);
    grids[i]->SetFixedRows(0);
    grids[i]->SetColWidth(0, Width() / 3);
  }
  props_ = grids[0];
  events_ = grids[1];
}

void TvelPnlInspector::ShowObject(TObject* object) {
  inspected_ = object;
  for (TStringGrid* g : {props_, events_}) g->SetRowCount(1), g->ClearColumn(0), g->ClearColumn(1);
  if (!object) return;
  int row = 0;
  for (const TPropInfo* p : object->ClassType().Properties()) {
    if (p->kind == TTypeKind::Method || !p->set) continue;
    props_->SetRowCount(row + 1);
    props_->SetCell(0, row++, "  " + p->name);
  }
}

std::function<void(TComponent*)>& ObjectTreeRefresher() {
  static std::function<void(TComponent*)> refresher;
  return refresher;
}

}  // namespace ts::inspector
