#include "memory/USaveMem.h"

#include <windows.h>

#include <tuple>

#include "base/address_width.h"
#include "base/hex_text.h"
#include "base/path_text.h"
#include "platform/files.h"
#include "base/hex_key_filter.h"

namespace ts::memory {

using namespace ts::ui;

namespace {

constexpr int kModuleHeight = 180;  // the module row shown
constexpr int kShortHeight = 150;
// Wider addresses than 8 digits widen the boxes and the dialog.
constexpr int kExtraWidth = (static_cast<int>(kEditionAddress.digits) - 8) * 8;

bool IsAddressText(const std::string& text) {
  uint64_t value = 0;
  return text.size() <= kEditionAddress.digits && TryHexToUInt(text, value);
}

}  // namespace

const TClassInfo& TfmSaveMem::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmSaveMem", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmSaveMem, FormCreate),
        TS_METHOD(TfmSaveMem, cbOperChange),
        TS_METHOD(TfmSaveMem, cbModuleChange),
        TS_METHOD(TfmSaveMem, edStartKeyPress),
        TS_METHOD(TfmSaveMem, BitBtn1Click),
    });
    return c;
  }();
  return info;
}

TfmSaveMem::TfmSaveMem(TComponent* owner) : TForm(owner) {
  SetName("fmSaveMem");
  SetCaption("Save memory");
  SetBorderStyle(bsDialog);

  auto panel = [&](const char* name, int height, TAlign align) {
    TPanel* p = Make<TPanel>(this, name);
    p->SetBevelOuter(bvNone);
    p->SetHeight(height);
    p->SetAlign(align);
    p->SetParent(this);
    return p;
  };
  auto label = [&](const char* name, const char* caption, TPanel* parent, int top) {
    return Make<TLabel>(this, name, parent, {8, top + 4, 90, 13}, caption);
  };
  auto combo = [&](const char* name, TPanel* parent) {
    TComboBox* cb = Make<TComboBox>(this, name);
    cb->SetStyle(csDropDownList);
    cb->SetBounds(98, 4, 119 + kExtraWidth, 21);
    cb->SetParent(parent);
    return cb;
  };
  auto address = [&](const char* name, int top) {
    TEdit* ed = Make<TEdit>(this, name, pnAddr, {98, top, 119 + kExtraWidth, 21});
    ed->SetMaxLength(static_cast<int>(kEditionAddress.digits));
    Bind(ed->OnKeyPress, &TfmSaveMem::edStartKeyPress);
    return ed;
  };
  pnTop = panel("pnTop", 30, alTop);
  lbOper = label("lbOper", "Case:", pnTop, 4);
  cbOper = combo("cbOper", pnTop);
  cbOper->SetItems({"Current Page", "Module", "Custom Memory"});
  pnModule = panel("pnModule", 30, alTop);
  lbModule = label("lbModule", "Module name:", pnModule, 4);
  cbModule = combo("cbModule", pnModule);
  pnAddr = panel("pnAddr", 54, alTop);
  lbStart = label("lbStart", "Start address:", pnAddr, 2);
  edStart = address("edStart", 2);
  lbFinish = label("lbFinish", "Finish address:", pnAddr, 28);
  edFinish = address("edFinish", 28);
  pnButtons = panel("pnButtons", 34, alClient);
  std::tie(BitBtn1, BitBtn2) =
      MakeOkCancel(this, pnButtons, {"BitBtn1", 26 + kExtraWidth / 2, 2}, {"BitBtn2", 116 + kExtraWidth / 2, 2});
  BitBtn1->SetModalResult(mrNone);  // BitBtn1Click decides
  sd = Make<TSaveDialog>(this, "sd");
  sd->SetFilter("(All files *.*)|*.*");
  sd->SetOverwritePrompt(true);

  Bind(cbOper->OnChange, &TfmSaveMem::cbOperChange);
  Bind(cbModule->OnChange, &TfmSaveMem::cbModuleChange);
  Bind(BitBtn1->OnClick, &TfmSaveMem::BitBtn1Click);
  Bind(OnCreate, &TfmSaveMem::FormCreate);
}

void TfmSaveMem::FormCreate(TObject*) {
  SetBounds(Left(), Top(), 225 + kExtraWidth, kModuleHeight);
  cbOper->SetItemIndex(kModule);
  CenterOnScreen();
}

void TfmSaveMem::cbOperChange(TObject*) {
  const int index = cbOper->ItemIndex();
  const bool page = index == kCurrentPage;
  pnModule->SetVisible(index == kModule);
  SetHeight(index == kModule ? kModuleHeight : kShortHeight);
  for (TEdit* box : {edStart, edFinish}) {
    box->SetReadOnly(page);
    box->SetColor(page ? clBtnFace : clWindow);
  }
  if (page) {
    edStart->SetText(AddressText(FPageStart));
    edFinish->SetText(AddressText(FPageEnd));
  } else if (index == kModule) {
    edStart->SetText(AddressText(FModuleStart));
    edFinish->SetText(AddressText(FModuleEnd));
  }
  CenterOnScreen();
}

void TfmSaveMem::cbModuleChange(TObject*) {
  const int index = cbModule->ItemIndex();
  if (index < 0) return;
  const auto* module = static_cast<const TInfoModules*>(cbModule->ItemData(index));
  FModuleStart = module->Base;
  FModuleEnd = kEditionAddress.Wrap(module->Base + module->Size);
  edStart->SetText(AddressText(FModuleStart));
  edFinish->SetText(AddressText(FModuleEnd));
}

void TfmSaveMem::FillModuleCombo(const ModuleList& modules) {
  cbModule->ClearItems();
  for (const TInfoModules& m : modules) cbModule->AddItem(m.Name, const_cast<TInfoModules*>(&m));
  if (modules.empty()) return;
  cbModule->SetItemIndex(0);
  cbModuleChange(cbModule);
}

void TfmSaveMem::edStartKeyPress(TObject*, char& key) { key = HexKeyFilter(key); }

void TfmSaveMem::BitBtn1Click(TObject*) {
  std::string name = "Mem_.dat";
  if (cbOper->ItemIndex() == kModule) {
    if (!IsAddressText(edStart->Text()) || !IsAddressText(edFinish->Text())) {
      Application->MessageBox("Invalid Start or Finish Address.", nullptr, MB_OK | MB_ICONERROR);
      return;
    }
    name = "Mem_" + cbModule->Text();
  }
  sd->SetInitialDir(platform::ProgramFolder());
  sd->SetFileName(name);
  if (!sd->Execute()) return;
  FFileName = sd->FileName();
  SetModalResult(mrOk);
}

}  // namespace ts::memory
