#include "app/UAbout.h"

#include <windows.h>

#include "app/process_rows.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/version_info.h"

namespace ts::app {

using namespace ts::ui;

const TClassInfo& TfmAbout::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmAbout", &TForm::StaticClass());
    // The published handlers: the names tools list, and what the form binds.
    c.Methods({
        TS_METHOD(TfmAbout, FormCreate),
        TS_METHOD(TfmAbout, FormDestroy),
        TS_METHOD(TfmAbout, lbAuthorClick),
    });
    return c;
  }();
  return info;
}

TfmAbout::TfmAbout(TComponent* owner) : TForm(owner) {
  SetName("fmAbout");
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetClientSize(245, 101);
  SetPosition(poScreenCenter);

  pnBottom = Make<TPanel>(this, "pnBottom");
  pnBottom->SetBevelOuter(bvNone);
  pnBottom->SetHeight(34);
  pnBottom->SetAlign(alBottom);
  pnBottom->SetParent(this);
  pnTop = Make<TPanel>(this, "pnTop");
  pnTop->SetBevelOuter(bvNone);
  pnTop->SetBevelInner(bvRaised);
  pnTop->SetAlign(alClient);
  pnTop->SetParent(this);

  lbTitle = Make<TLabel>(this, "lbTitle", pnTop, {4, 4, 237, 24}, "Taskscope");
  lbTitle->SetAlignment(taCenter);
  lbTitle->Font().SetSize(14);
  lbTitle->Font().SetStyleBits(fsBold);
  lbVer = Make<TLabel>(this, "lbVer", pnTop, {4, 29, 237, 14}, "Version");
  lbVer->SetAlignment(taCenter);
  lbProgrammer = Make<TLabel>(this, "lbProgrammer", pnTop, {40, 47, 68, 14}, "Programmer:");
  lbAuthor = Make<TLabel>(this, "lbAuthor", pnTop, {110, 46, 100, 16}, "Taskscope team");
  lbAuthor->Font().SetStyleBits(fsBold);
  lbAuthor->SetHint("The people who build Taskscope");
  Bind(lbAuthor->OnClick, &TfmAbout::lbAuthorClick);
  lbTotalPhys = Make<TLabel>(this, "lbTotalPhys", pnBottom, {4, 2, 160, 14});
  lbMemLoad = Make<TLabel>(this, "lbMemLoad", pnBottom, {4, 17, 160, 14});
  BitBtn1 = Make<TBitBtn>(this, "BitBtn1");
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetCancel(true);
  BitBtn1->SetBounds(166, 4, 75, 25);
  BitBtn1->SetParent(pnBottom);
  Bind(OnCreate, &TfmAbout::FormCreate);
  Bind(OnDestroy, &TfmAbout::FormDestroy);
}

void TfmAbout::FormCreate(TObject*) {
  hlAuthor = Make<THoverLabel>(this, "hlAuthor");
  hlAuthor->ReplaceLabel(lbAuthor);

  const platform::MemoryFigures m = platform::GlobalMemoryStatus();
  lbTotalPhys->SetCaption(TotalPhysText(m.total_phys));
  lbMemLoad->SetCaption(MemoryLoadText(m.total_phys, m.avail_phys));

  const auto version = platform::FileVersionInfo::Load(platform::ModuleFileName());
  if (!version) return;
  if (const auto info = version->Fixed())
    lbVer->SetCaption(lbVer->Caption() + " " + VersionText(info->dwFileVersionMS, info->dwFileVersionLS));
}

void TfmAbout::FormDestroy(TObject*) {}

void TfmAbout::lbAuthorClick(TObject*) {}

}  // namespace ts::app
