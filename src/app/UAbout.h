#pragma once
// The About box: the program's name, version, credit and memory figures.
#include "ui/forms.h"
#include "ui/hover_label.h"

namespace ts::app {

class TfmAbout : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmAbout(ui::TComponent* owner);

  ui::TPanel* pnTop;
  ui::TPanel* pnBottom;
  ui::TLabel* lbTitle;
  ui::TLabel* lbVer;
  ui::TLabel* lbProgrammer;
  ui::TLabel* lbAuthor;  // hidden; the hover label takes its place
  ui::TLabel* lbTotalPhys;
  ui::TLabel* lbMemLoad;
  ui::TBitBtn* BitBtn1;
  ui::THoverLabel* hlAuthor = nullptr;

  void FormCreate(ui::TObject* sender);
  void FormDestroy(ui::TObject* sender);
  void lbAuthorClick(ui::TObject* sender);
};

}  // namespace ts::app
