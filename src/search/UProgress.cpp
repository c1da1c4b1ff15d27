#include "search/UProgress.h"

#include <windows.h>

#include "base/address_width.h"
#include "base/stop_search.h"

namespace ts::search {

using namespace ts::ui;

TfmProgress* fmProgress = nullptr;

namespace {

constexpr int kSlowHeight = 134;
constexpr int kProgHeight = 69;
// Row tops of the detail labels, from the top of the window.
constexpr int kRows[] = {7, 22, 37, 53, 69, 85, 101, 117};
// A hex digit of the value labels; wider addresses widen the window.
constexpr int kDigitWidth = 7;
constexpr int kExtraWidth = (static_cast<int>(kEditionAddress.digits) - 8) * kDigitWidth;
constexpr int kClientWidth = 259 + kExtraWidth;

}  // namespace

const TClassInfo& TfmProgress::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmProgress", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmProgress, btStopClick),
        TS_METHOD(TfmProgress, btCloseClick),
        TS_METHOD(TfmProgress, FormClose),
    });
    return c;
  }();
  return info;
}

TfmProgress::TfmProgress(TComponent* owner) : TForm(owner) {
  SetName("fmProgress");
  SetCaption("Searching...");
  SetBorderStyle(bsSingle);
  SetFormStyle(fsStayOnTop);
  SetClientSize(kClientWidth, kSlowHeight + kProgHeight);
  SetPosition(poScreenCenter);

  pnProg = Make<TPanel>(this, "pnProg");
  pnProg->SetBevelOuter(bvNone);
  pnProg->SetHeight(kProgHeight);
  pnProg->SetAlign(alBottom);
  pnProg->SetParent(this);
  pnSlow = Make<TPanel>(this, "pnSlow");
  pnSlow->SetBevelOuter(bvNone);
  pnSlow->SetHeight(kSlowHeight);
  pnSlow->SetAlign(alClient);
  pnSlow->SetParent(this);

  auto label = [&](const char* name, const char* caption, int left, int row, int width, bool bold) {
    TLabel* lb = Make<TLabel>(this, name);
    lb->SetCaption(caption);
    lb->SetBounds(left, kRows[row], width, 13);
    if (bold) lb->Font().SetStyleBits(fsBold);
    lb->SetParent(pnSlow);
    return lb;
  };
  const int addrWidth = static_cast<int>(kEditionAddress.digits) * kDigitWidth;
  Label1 = label("Label1", "Current Address:", 8, 0, 98, true);
  lbCurAddr = label("lbCurAddr", "", 106, 0, addrWidth, false);
  lbF = label("lbF", "Founded:", 170 + kExtraWidth, 0, 54, true);
  lbFounded = label("lbFounded", "", 224 + kExtraWidth, 0, 34, false);
  Label2 = label("Label2", "Size from Start address in MBytes:", 8, 1, 200, true);
  lbSize = label("lbSize", "", 208, 1, 50 + kExtraWidth, false);
  Label3 = label("Label3", "Current Module:", 8, 2, 94, true);
  lbCurMod = label("lbCurMod", "", 106, 2, 152 + kExtraWidth, false);
  Label4 = label("Label4", "Module Size in MBytes:", 8, 3, 136, true);
  lbModSize = label("lbModSize", "", 146, 3, 112 + kExtraWidth, false);
  Label5 = label("Label5", "Size from Region in bytes:", 8, 4, 156, true);
  LbSizeFromReg = label("LbSizeFromReg", "", 166, 4, 92 + kExtraWidth, false);
  Label6 = label("Label6", "Region Size in bytes:", 8, 5, 128, true);
  lbRegSize = label("lbRegSize", "", 138, 5, 120 + kExtraWidth, false);
  Label7 = label("Label7", "Page State:", 8, 6, 70, true);
  lbPageState = label("lbPageState", "", 106, 6, 152 + kExtraWidth, false);
  Label8 = label("Label8", "Page Protect:", 8, 7, 82, true);
  lbPageProt = label("lbPageProt", "", 106, 7, 152 + kExtraWidth, false);

  pnFrame = Make<TPanel>(this, "pnFrame");
  pnFrame->SetBevelOuter(bvLowered);
  pnFrame->SetBounds(7 + kExtraWidth / 2, 8, 244, 21);
  pnFrame->SetParent(pnProg);
  gag = Make<TGauge>(this, "gag");
  gag->SetForeColor(clBlue);
  gag->SetBounds(1, 1, 242, 19);
  gag->SetParent(pnFrame);
  btStop = Make<TBitBtn>(this, "btStop");
  btStop->SetCaption("Stop");
  btStop->SetCancel(true);  // Escape presses it
  btStop->SetBounds(92 + kExtraWidth / 2, 37, 75, 25);
  btStop->SetParent(pnProg);
  Bind(btStop->OnClick, &TfmProgress::btStopClick);
  Bind(OnClose, &TfmProgress::FormClose);
  Loaded();
}

TfmProgress::~TfmProgress() { Destroying(); }

void TfmProgress::btStopClick(TObject*) {
  StopSearch = true;
  btStop->SetCaption("Close");
  Bind(btStop->OnClick, &TfmProgress::btCloseClick);
}

void TfmProgress::btCloseClick(TObject*) { Close(); }

void TfmProgress::FormClose(TObject*, TCloseAction&) { StopSearch = true; }

void TfmProgress::Prepare(ProgressLayout layout, bool showFounded, const std::string& caption) {
  const bool fast = layout == ProgressLayout::Fast;
  const bool detailed = layout == ProgressLayout::Detailed;
  SetBorderStyle(fast ? bsNone : bsSingle);
  btStop->SetEnabled(!fast);
  pnProg->SetBevelOuter(fast ? bvRaised : bvNone);
  pnProg->SetBevelInner(fast ? bvRaised : bvNone);
  pnSlow->SetVisible(detailed);
  lbF->SetVisible(showFounded);
  lbFounded->SetVisible(showFounded);
  SetClientSize(kClientWidth, pnProg->Height() + (detailed ? kSlowHeight : 0));
  SetTop(::GetSystemMetrics(SM_CYSCREEN) / 2 - Height() / 2);
  gag->SetProgress(0);
  btStop->SetCaption("Stop");
  Bind(btStop->OnClick, &TfmProgress::btStopClick);
  SetCaption(caption);
  Show();
}

void TfmProgress::ShowLabels(const ProgressLabels& l) {
  ShowCandidateLabels(l);
  lbCurMod->SetCaption(l.CurMod);
  lbModSize->SetCaption(l.ModSize);
  lbRegSize->SetCaption(l.RegSize);
  lbPageState->SetCaption(l.PageState);
  lbPageProt->SetCaption(l.PageProt);
}

void TfmProgress::ShowCandidateLabels(const ProgressLabels& l) {
  lbCurAddr->SetCaption(l.CurAddr);
  lbSize->SetCaption(l.Size);
  lbFounded->SetCaption(l.Founded);
  LbSizeFromReg->SetCaption(l.SizeFromReg);
}

void TfmProgress::SetGauge(int percent) { gag->SetProgress(percent); }

}  // namespace ts::search
