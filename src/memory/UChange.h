#pragma once
// The watch row dialog "Change" (also "Add"): address, value kind, the old
// and new value, and a hint.
#include <string>
#include <string_view>

#include "ui/combobox.h"
#include "ui/edits.h"
#include "ui/forms.h"

namespace ts::memory {

// The watch list holds its texts as bytes of the system's ANSI code page (as
// its file does); an edit box shows them as text.
std::string BoxBytes(const ui::TEdit& box);
void SetBoxBytes(ui::TEdit& box, std::string_view bytes);

class TfmChange : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmChange(ui::TComponent* owner);

  // cbType's items.
  static constexpr int kTypeString = 0;
  static constexpr int kTypeHex = 1;

  ui::TLabel* lbAddr;
  ui::TEdit* edAddr;
  ui::TLabel* lbType;
  ui::TComboBox* cbType;
  ui::TLabel* lbOldValue;
  ui::TEdit* edOldValue;
  ui::TButton* btOldIns;
  ui::TLabel* lbNewValue;
  ui::TEdit* edNewValue;
  ui::TButton* btNewIns;
  ui::TLabel* lbHint;
  ui::TEdit* edHint;
  ui::TBitBtn* btOk;
  ui::TBitBtn* btCancel;
  // The cbType index shown last.
  int FLastType = kTypeString;

  void edAddrKeyPress(ui::TObject* sender, char& key);
  void edAddrKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);
  void btOkClick(ui::TObject* sender);
  void edOldValueChange(ui::TObject* sender);
  void cbTypeChange(ui::TObject* sender);
  void btOldInsClick(ui::TObject* sender);
  void btNewInsClick(ui::TObject* sender);

  // Shows a row's kind without converting the values: cbType, FLastType,
  // the value boxes' key filter and the "..." buttons.
  void SetTypeIndex(int index);

 private:
  void UseHexValues(bool hex);
  void InsertValue(ui::TEdit* box);
};

}  // namespace ts::memory
