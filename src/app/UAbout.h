#pragma once
// The About box: the program's name, version, credit and memory figures.
#include "ui/forms.h"
#include "ui/hover_label.h"

namespace ts::app {

using namespace ts::ui;

class TfmAbout : public TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmAbout(TComponent* owner);
  ~TfmAbout() override;

  TPanel* pnTop;
  TPanel* pnBottom;
  TLabel* lbTitle;
  TLabel* lbVer;
  TLabel* lbProgrammer;
  TLabel* lbAuthor;  // hidden; the hover label takes its place
  TLabel* lbTotalPhys;
  TLabel* lbMemLoad;
  TBitBtn* BitBtn1;
  THoverLabel* hlAuthor = nullptr;

  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void lbAuthorClick(TObject* sender);
};

}  // namespace ts::app
