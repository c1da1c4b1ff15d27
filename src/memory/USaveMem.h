#pragma once
// The dialog "Save memory": the range to save (the page shown, a module or
// typed addresses) and the file to save it in.
#include <cstdint>
#include <string>

#include "base/module_list.h"
#include "ui/combobox.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/forms.h"

namespace ts::memory {

class TfmSaveMem : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmSaveMem(ui::TComponent* owner);

  // cbOper's items.
  static constexpr int kCurrentPage = 0;
  static constexpr int kModule = 1;
  static constexpr int kCustomMemory = 2;

  ui::TPanel* pnTop;
  ui::TLabel* lbOper;  // "Case:"
  ui::TComboBox* cbOper;
  ui::TPanel* pnModule;
  ui::TLabel* lbModule;  // "Module name:"
  ui::TComboBox* cbModule;
  ui::TPanel* pnAddr;
  ui::TLabel* lbStart;  // "Start address:"
  ui::TEdit* edStart;
  ui::TLabel* lbFinish;  // "Finish address:"
  ui::TEdit* edFinish;
  ui::TPanel* pnButtons;
  ui::TBitBtn* BitBtn1;  // OK
  ui::TBitBtn* BitBtn2;  // Cancel
  ui::TSaveDialog* sd;

  std::string FFileName;
  uint64_t FPageStart = 0;
  uint64_t FPageEnd = 0;
  uint64_t FModuleStart = 0;
  uint64_t FModuleEnd = 0;

  void FormCreate(ui::TObject* sender);
  void cbOperChange(ui::TObject* sender);
  void cbModuleChange(ui::TObject* sender);
  void edStartKeyPress(ui::TObject* sender, char& key);
  void BitBtn1Click(ui::TObject* sender);

  // Lists the modules' names, each item carrying its record (the list must
  // outlive the dialog); the first is chosen and shown in the address boxes.
  void FillModuleCombo(const ModuleList& modules);
};

}  // namespace ts::memory
