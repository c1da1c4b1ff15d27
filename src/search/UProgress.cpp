#include "search/UProgress.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <utility>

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
constexpr int kClientWidth = 259;  // at least
constexpr int kMargin = 8;
constexpr int kGap = 6;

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

  // The captions are bold. The labels keep a label's own size until LayOutRows
  // places them by their texts' widths.
  auto label = [&](const char* name, const char* caption, bool bold) {
    TLabel* lb = Make<TLabel>(this, name, pnSlow, {0, 0, 65, 13}, caption);
    if (bold) lb->Font().SetStyleBits(fsBold);
    return lb;
  };
  lbCurAddrTitle = label("lbCurAddrTitle", "Current Address:", true);
  lbCurAddr = label("lbCurAddr", "", false);
  lbF = label("lbF", "Founded:", true);
  lbFounded = label("lbFounded", "", false);
  lbSizeTitle = label("lbSizeTitle", "Size from Start address in MBytes:", true);
  lbSize = label("lbSize", "", false);
  lbCurModTitle = label("lbCurModTitle", "Current Module:", true);
  lbCurMod = label("lbCurMod", "", false);
  lbModSizeTitle = label("lbModSizeTitle", "Module Size in MBytes:", true);
  lbModSize = label("lbModSize", "", false);
  lbSizeFromRegTitle = label("lbSizeFromRegTitle", "Size from Region in bytes:", true);
  LbSizeFromReg = label("LbSizeFromReg", "", false);
  lbRegSizeTitle = label("lbRegSizeTitle", "Region Size in bytes:", true);
  lbRegSize = label("lbRegSize", "", false);
  lbPageStateTitle = label("lbPageStateTitle", "Page State:", true);
  lbPageState = label("lbPageState", "", false);
  lbPageProtTitle = label("lbPageProtTitle", "Page Protect:", true);
  lbPageProt = label("lbPageProt", "", false);
  LayOutRows();
  SetClientSize(clientWidth_, kSlowHeight + kProgHeight);

  pnFrame = Make<TPanel>(this, "pnFrame");
  pnFrame->SetBevelOuter(bvLowered);
  pnFrame->SetBounds((clientWidth_ - 244) / 2, 8, 244, 21);
  pnFrame->SetParent(pnProg);
  gag = Make<TGauge>(this, "gag");
  gag->SetForeColor(clBlue);
  gag->SetBounds(1, 1, 242, 19);
  gag->SetParent(pnFrame);
  btStop = Make<TBitBtn>(this, "btStop");
  btStop->SetCaption("Stop");
  btStop->SetCancel(true);  // Escape presses it
  btStop->SetBounds((clientWidth_ - 75) / 2, 37, 75, 25);
  btStop->SetParent(pnProg);
  Bind(btStop->OnClick, &TfmProgress::btStopClick);
  Bind(OnClose, &TfmProgress::FormClose);
}

// Each value stands after its caption; the window is wide enough for the
// texts in the font it has (the first row: an address and a count).
void TfmProgress::LayOutRows() {
  auto width = [](TLabel* l, const std::string& text) { return TextWidth(l->Font(), text); };
  const int addrWidth = width(lbCurAddr, std::string(kEditionAddress.digits, '0'));
  const int countWidth = width(lbFounded, "00000000");
  const int firstRow = kMargin + width(lbCurAddrTitle, lbCurAddrTitle->Caption()) + kGap + addrWidth + 2 * kGap +
                       width(lbF, lbF->Caption()) + kGap + countWidth + kMargin;
  clientWidth_ = std::max(kClientWidth, firstRow);
  const std::pair<TLabel*, TLabel*> rows[] = {
      {lbCurAddrTitle, lbCurAddr},     {lbSizeTitle, lbSize},
      {lbCurModTitle, lbCurMod},       {lbModSizeTitle, lbModSize},
      {lbSizeFromRegTitle, LbSizeFromReg}, {lbRegSizeTitle, lbRegSize},
      {lbPageStateTitle, lbPageState}, {lbPageProtTitle, lbPageProt}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    auto [caption, value] = rows[i];
    const int captionWidth = width(caption, caption->Caption());
    caption->SetBounds(kMargin, kRows[i], captionWidth, 13);
    value->SetBounds(kMargin + captionWidth + kGap, kRows[i], clientWidth_ - kMargin - captionWidth - 2 * kGap, 13);
  }
  lbCurAddr->SetWidth(addrWidth);
  const int fLeft = lbCurAddr->Left() + addrWidth + 2 * kGap;
  const int fWidth = width(lbF, lbF->Caption());
  lbF->SetBounds(fLeft, kRows[0], fWidth, 13);
  lbFounded->SetBounds(fLeft + fWidth + kGap, kRows[0], clientWidth_ - fLeft - fWidth - kGap - kMargin, 13);
}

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
  // Closed while minimized, it comes back whole: sizes set on a minimized
  // window are its icon's.
  if (HandleAllocated() && ::IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
  SetBorderStyle(fast ? bsNone : bsSingle);
  btStop->SetEnabled(!fast);
  pnProg->SetBevelOuter(fast ? bvRaised : bvNone);
  pnProg->SetBevelInner(fast ? bvRaised : bvNone);
  pnSlow->SetVisible(detailed);
  lbF->SetVisible(showFounded);
  lbFounded->SetVisible(showFounded);
  SetClientSize(clientWidth_, pnProg->Height() + (detailed ? kSlowHeight : 0));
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

LRESULT TfmProgress::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SYSCOMMAND && Application) {
    const WPARAM command = wp & 0xFFF0;
    if (command == SC_MINIMIZE) Application->Minimize();
    // Restored from its own taskbar button, it brings the application back.
    TForm* main = Application->MainForm();
    if (command == SC_RESTORE && main && main->HandleAllocated() && ::IsIconic(main->Handle()))
      Application->Restore();
  }
  return TForm::WndProc(msg, wp, lp);
}

}  // namespace ts::search
