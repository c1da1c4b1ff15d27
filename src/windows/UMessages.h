#pragma once
// The catalogue of window messages, from which the send dialog takes its
// message number.
#include <cstdint>
#include <string>

#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace ts::windows {

class TfmMess : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmMess(ui::TComponent* owner);

  ui::TStringGrid* sgMess;
  ui::TBitBtn* BitBtn1;
  ui::TBitBtn* BitBtn2;

  void FormCreate(ui::TObject* sender);
  void sgMessDblClick(ui::TObject* sender);
  // The table, built again at every use; the current row stays.
  void FillMessages();
  // The first row whose number is n becomes current (in view); else the
  // current row stays.
  void SelectMessage(uint32_t n);
  // The "Message Id" text of the current row.
  std::string SelectedMessageId() const;
};

// The one catalogue of the program, made at start-up.
extern TfmMess* fmMess;

}  // namespace ts::windows
