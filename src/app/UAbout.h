#pragma once
// The About box: the program's name, version, credit and memory figures.
#include "ui/forms.h"
#include "ui/hover_label.h"

namespace ts::app {

// The toolkit's names these windows are declared with.
using ui::TForm;
using ui::TComponent;
using ui::TPanel;
using ui::TBitBtn;
using ui::TLabel;
using ui::TObject;
using ui::THoverLabel;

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
