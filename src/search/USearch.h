#pragma once
// The search options dialog: the address range, the value, how it is
// compared, which regions qualify, the variant and the priorities of one
// memory search. One instance lives for the whole run, so every setting
// stays from one search, and one memory viewer, to the next.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "search/search_options.h"
#include "ui/combobox.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/pagectrl.h"
#include "ui/stdctrls.h"

namespace ts::search {

class TfmSearch : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmSearch(ui::TComponent* owner);

  // Left column.
  ui::TLabel* lbStartAddr;  // "Start address:"
  ui::TEdit* edStartAddr;
  ui::TLabel* lbFinish;  // "Finish address:"
  ui::TComboBox* cbFinish;
  ui::TRadioButton* rbString;
  ui::TRadioButton* rbHex;
  ui::TCheckBox* cbCase;
  ui::TLabel* lbValue;  // "Value:"
  ui::TEdit* edString;
  ui::TButton* btIns;
  ui::TCheckBox* cbStop;
  ui::TButton* btMore;
  ui::TCheckBox* cbFast;
  ui::TCheckBox* cbOnlyModules;
  ui::TCheckBox* cbWithOutM;
  ui::TCheckBox* cbNoInfo;
  ui::TCheckBox* cbSuper;
  ui::TCheckBox* cbShowTime;
  ui::TLabel* lbBasePrioritet;  // "Base Prioritet:"
  ui::TComboBox* cbBasePrioritet;
  ui::TLabel* lbDeltaPrioritet;  // "Delta Prioritet:"
  ui::TComboBox* cbDeltaPrioritet;
  // Right column.
  ui::TCheckBox* cbInfo;
  ui::TGroupBox* GroupBox1;  // "Page protect"
  ui::TCheckBox *chbPAGE_READONLY, *chbPAGE_READWRITE, *chbPAGE_WRITECOPY, *chbPAGE_EXECUTE,
      *chbPAGE_EXECUTE_READ, *chbPAGE_EXECUTE_WRITECOPY, *chbPAGE_EXECUTE_READWRITE, *chbPAGE_GUARD,
      *chbPAGE_NOACCESS, *chbPAGE_NOCACHE;
  ui::TCheckBox* chbCheck;  // "Check all"
  ui::TCheckBox* cbPreSearch;
  ui::TBitBtn* BitBtn1;  // "Search"
  ui::TBitBtn* BitBtn2;  // Cancel

  void FormCreate(ui::TObject* sender);
  void BitBtn1Click(ui::TObject* sender);
  void btMoreClick(ui::TObject* sender);
  void rbHexClick(ui::TObject* sender);
  void btInsClick(ui::TObject* sender);
  void chbCheckClick(ui::TObject* sender);
  void cbFastClick(ui::TObject* sender);
  void cbSuperClick(ui::TObject* sender);
  void cbOnlyModulesClick(ui::TObject* sender);
  void cbWithOutMClick(ui::TObject* sender);
  void cbFinishChange(ui::TObject* sender);
  void edStartAddrKeyPress(ui::TObject* sender, char& key);
  void edStartAddrKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);

  void SetAllProtectChecks();
  void EnableOtherProtects(bool on);

  // The search the controls describe now. Throws EConvertError for an
  // address box that does not hold hex digits.
  SearchOptions Options() const;
  // The checked protection boxes.
  ProtectSelection Protects() const;

 private:
  // The ten "Page protect" boxes, top to bottom.
  std::array<ui::TCheckBox*, 10> ProtectBoxes() const;
  // Left := half the screen width minus half the form's width.
  void CenterHorizontally();
  bool hexValue_ = false;  // the value box holds hex digits
};

// The one dialog of the program, made at start-up.
extern TfmSearch* fmSearch;

// What "..." asks for: the value as hex digits, or nothing when the person
// cancels. Given the search dialog's form style, so that the question stays
// above a topmost dialog. Throws the conversion's error, which the dialog
// shows. Set at start-up; without it "..." does nothing.
using ValueEntry = std::function<std::optional<std::string>(ui::TFormStyle style)>;
extern ValueEntry valueEntry;

// The viewer's start address goes into the dialog's start box (when the
// dialog exists).
void SetSearchStart(const std::string& text);

}  // namespace ts::search
