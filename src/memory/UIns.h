#pragma once
// The value entry dialog "Insert": a decimal number of a chosen integer or
// floating kind, turned into the hex text of its bytes in memory.
#include <optional>
#include <string>

#include "memory/value_entry.h"
#include "ui/combobox.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/pagectrl.h"

namespace ts::memory {

class TfmIns : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmIns(ui::TComponent* owner);
  ~TfmIns() override;

  ui::TGroupBox* GroupBox1;
  ui::TRadioButton* rbInt;
  ui::TComboBox* cbIntType;
  ui::TRadioButton* rbFloat;
  ui::TComboBox* cbFloatType;
  ui::TLabel* lbValue;
  ui::TEdit* edValue;
  ui::TPanel* pnButtons;
  ui::TBitBtn* BitBtn1;
  ui::TBitBtn* BitBtn2;

  void FormCreate(ui::TObject* sender);
  void rbIntClick(ui::TObject* sender);
  void edValueKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void BitBtn1Click(ui::TObject* sender);

  // The hex text of the value's bytes (two upper-case digits a byte, memory
  // order). Throws the conversion's error (EConvertError, EOverflow,
  // EInvalidOp); the caller shows it.
  std::string ValueToHex();
  // What the dialog holds now: the kind chosen, the text and the system's
  // decimal separator.
  ValueRequest Request() const;

 private:
  void UseIntegerFilter(bool integer);
  char separator_;
};

// The one dialog of the program, made at start-up.
extern TfmIns* fmIns;

// Shows fmIns in the asking window's form style: the value's hex text, or
// nothing when the person cancels (or there is no dialog). Throws as
// ValueToHex does.
std::optional<std::string> AskValueHex(ui::TFormStyle style);

}  // namespace ts::memory
