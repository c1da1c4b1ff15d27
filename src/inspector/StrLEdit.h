#pragma once
// The string list editor: a memo of lines with their count, loaded from
// and saved to text files; OK hands the lines to the caller.
#include <string>

#include "ui/bevel.h"
#include "ui/dialogs.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace ts::inspector {

class TStrEditDlg : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TStrEditDlg(ui::TComponent* owner);

  ui::TMemo* Memo() const { return Memo_; }

  ui::TBevel* Bevel1;
  ui::TLabel* LineCount;
  ui::TMemo* Memo_;
  ui::TButton* LoadBtn;
  ui::TButton* SaveBtn;
  ui::TButton* HelpBtn;
  ui::TBitBtn* bibOk;
  ui::TBitBtn* bibCancel;
  ui::TOpenDialog* OpenDialog;
  ui::TSaveDialog* SaveDialog;

  void FormCreate(ui::TObject* sender);
  void UpdateStatus(ui::TObject* sender);
  void FileOpen(ui::TObject* sender);
  void FileSave(ui::TObject* sender);
  void MemoKeyDown(ui::TObject* sender, WORD& key, ui::TShiftState shift);

 private:
  std::string singleLine_, multipleLines_;
};

}  // namespace ts::inspector
