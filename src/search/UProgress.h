#pragma once
// The progress window of the long loops (search, save memory): a gauge,
// optional detail labels and a Stop button, shown without modality.
#include <string>

#include "search/progress_figures.h"
#include "ui/comctrls.h"
#include "ui/forms.h"

namespace ts::search {

// The three ways a loop shows the window.
enum class ProgressLayout {
  Detailed,  // detail labels and the gauge (search with details, save memory)
  Compact,   // the gauge and Stop only
  Fast,      // no border, raised frame, Stop disabled (super fast search)
};

class TfmProgress : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmProgress(ui::TComponent* owner);

  ui::TPanel* pnSlow;
  ui::TLabel* lbCurAddrTitle;  // "Current Address:"
  ui::TLabel* lbCurAddr;
  ui::TLabel* lbF;  // "Founded:"
  ui::TLabel* lbFounded;
  ui::TLabel* lbSizeTitle;  // "Size from Start address in MBytes:"
  ui::TLabel* lbSize;
  ui::TLabel* lbCurModTitle;  // "Current Module:"
  ui::TLabel* lbCurMod;
  ui::TLabel* lbModSizeTitle;  // "Module Size in MBytes:"
  ui::TLabel* lbModSize;
  ui::TLabel* lbSizeFromRegTitle;  // "Size from Region in bytes:"
  ui::TLabel* LbSizeFromReg;
  ui::TLabel* lbRegSizeTitle;  // "Region Size in bytes:"
  ui::TLabel* lbRegSize;
  ui::TLabel* lbPageStateTitle;  // "Page State:"
  ui::TLabel* lbPageState;
  ui::TLabel* lbPageProtTitle;  // "Page Protect:"
  ui::TLabel* lbPageProt;
  ui::TPanel* pnProg;
  ui::TPanel* pnFrame;  // the sunken frame around the gauge
  ui::TGauge* gag;
  ui::TBitBtn* btStop;

  // The Stop action: sets the stop flag; the button then reads "Close" and
  // its next click closes the window.
  void btStopClick(ui::TObject* sender);
  void btCloseClick(ui::TObject* sender);
  void FormClose(ui::TObject* sender, ui::TCloseAction& action);

  // Sets the window up for a loop and shows it without modality: the
  // layout, "Founded:" (Detailed only), centred vertically, gauge 0, the
  // button "Stop" with the Stop action, the caption.
  void Prepare(ProgressLayout layout, bool showFounded, const std::string& caption);
  // All nine detail labels.
  void ShowLabels(const ProgressLabels& labels);
  // The four a candidate offset rewrites: CurAddr, Size, Founded, SizeFromReg.
  void ShowCandidateLabels(const ProgressLabels& labels);
  void SetGauge(int percent);

 protected:
  // Minimizing or restoring the window does the same to the application.
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void LayOutRows();
  int clientWidth_ = 0;
};

// The one progress window of the program, made at start-up.
extern TfmProgress* fmProgress;

}  // namespace ts::search
