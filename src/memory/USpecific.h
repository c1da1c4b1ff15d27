#pragma once
// The watch list's bulk dialog "Specific": a column, a value and what to do
// with the rows whose column equals the value.
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/pagectrl.h"

namespace ts::memory {

class TfmSpecific : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmSpecific(ui::TComponent* owner);

  ui::TGroupBox* GroupBox1;  // "Columns"
  ui::TRadioButton* rbNewValue;
  ui::TRadioButton* rbOldValue;
  ui::TRadioButton* rbType;
  ui::TRadioButton* rbAddress;
  ui::TRadioButton* rbHint;
  ui::TLabel* lbValue;
  ui::TEdit* edValue;
  ui::TGroupBox* GroupBox2;  // "Operations"
  ui::TRadioButton* rbRemove;
  ui::TRadioButton* rbSelect;
  ui::TRadioButton* rbCheck;
  ui::TRadioButton* rbChange;  // disabled: cannot be chosen
  ui::TBitBtn* btOk;
  ui::TBitBtn* btCancel;

  void btOkClick(ui::TObject* sender);
};

}  // namespace ts::memory
