#pragma once
// The property inspector: the published properties of one object as a
// name/value grid whose values are edited in place and written into the
// live object; a second page lists its events.
#include <functional>
#include <string>

#include "ui/comctrls.h"
#include "ui/combobox.h"
#include "ui/grids.h"
#include "ui/pagectrl.h"
#include "ui/stdctrls.h"

namespace ts::inspector {

class TvelPnlInspector : public ui::TPanel {
  TS_CLASS_INFO()
 public:
  explicit TvelPnlInspector(ui::TComponent* owner);

  // Rebuilds both grids for `object` (null: both stay empty).
  void ShowObject(ui::TObject* object);
  ui::TObject* Inspected() const { return inspected_; }

  ui::TLabel* TitleLabel() const { return title_; }
  ui::TComboBox* ObjectSelector() const { return selector_; }
  ui::TPageControl* Pages() const { return pages_; }
  ui::TStringGrid* PropertiesGrid() const { return props_; }
  ui::TStringGrid* EventsGrid() const { return events_; }

 private:
  ui::TLabel* title_;
  ui::TComboBox* selector_;
  ui::TPageControl* pages_;
  ui::TStringGrid* props_;
  ui::TStringGrid* events_;
  ui::TObject* inspected_ = nullptr;
};

// The object tree window while it exists: after each write the inspector
// has it rebuild the texts of the nodes that show the inspected component.
std::function<void(ui::TComponent*)>& ObjectTreeRefresher();

}  // namespace ts::inspector
