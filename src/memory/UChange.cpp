#include "memory/UChange.h"

#include <windows.h>

#include <exception>
#include <tuple>

#include "base/address_width.h"
#include "base/ansi_text.h"
#include "base/blank_text.h"
#include "base/hex_text.h"
#include "memory/UIns.h"
#include "base/hex_key_filter.h"

namespace ts::memory {

std::string BoxBytes(const ui::TEdit& box) { return Utf8ToAnsi(box.Text()); }
void SetBoxBytes(ui::TEdit& box, std::string_view bytes) { box.SetText(AnsiToUtf8(bytes)); }

using namespace ts::ui;

const TClassInfo& TfmChange::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmChange", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmChange, edAddrKeyPress),
        TS_METHOD(TfmChange, edAddrKeyDown),
        TS_METHOD(TfmChange, btOkClick),
        TS_METHOD(TfmChange, edOldValueChange),
        TS_METHOD(TfmChange, cbTypeChange),
        TS_METHOD(TfmChange, btOldInsClick),
        TS_METHOD(TfmChange, btNewInsClick),
    });
    return c;
  }();
  return info;
}

TfmChange::TfmChange(TComponent* owner) : TForm(owner) {
  SetName("fmChange");
  SetCaption("Change");
  SetBorderStyle(bsDialog);
  SetClientSize(290, 180);
  SetPosition(poScreenCenter);

  // A row: its label, its box, the value entry's button.
  auto label = [&](const char* name, const char* caption, int top) {
    return Make<TLabel>(this, name, this, {8, top + 4, 60, 13}, caption);
  };
  auto edit = [&](const char* name, int top, int width) { return Make<TEdit>(this, name, this, {72, top, width, 21}); };
  auto dots = [&](const char* name, int top) {
    TButton* bt = Make<TButton>(this, name, this, {256, top, 25, 21}, "...");
    bt->SetEnabled(false);
    return bt;
  };
  lbAddr = label("lbAddr", "Address:", 8);
  edAddr = edit("edAddr", 8, 140);
  edAddr->SetMaxLength(static_cast<int>(kEditionAddress.digits));
  lbType = label("lbType", "Type:", 34);
  cbType = Make<TComboBox>(this, "cbType");
  cbType->SetStyle(csDropDownList);
  cbType->SetBounds(72, 34, 140, 21);
  cbType->SetParent(this);
  cbType->SetItems({"String", "HEX"});
  cbType->SetItemIndex(kTypeString);
  lbOldValue = label("lbOldValue", "OldValue:", 60);
  edOldValue = edit("edOldValue", 60, 180);
  btOldIns = dots("btOldIns", 60);
  lbNewValue = label("lbNewValue", "NewValue:", 86);
  edNewValue = edit("edNewValue", 86, 180);
  btNewIns = dots("btNewIns", 86);
  lbHint = label("lbHint", "Hint:", 112);
  edHint = edit("edHint", 112, 209);
  std::tie(btOk, btCancel) = MakeOkCancel(this, this, {"btOk", 64, 146}, {"btCancel", 152, 146});
  btOk->SetModalResult(mrNone);  // btOkClick decides

  Bind(edAddr->OnKeyPress, &TfmChange::edAddrKeyPress);
  Bind(edAddr->OnKeyDown, &TfmChange::edAddrKeyDown);
  Bind(cbType->OnChange, &TfmChange::cbTypeChange);
  Bind(edOldValue->OnChange, &TfmChange::edOldValueChange);
  Bind(btOldIns->OnClick, &TfmChange::btOldInsClick);
  Bind(btNewIns->OnClick, &TfmChange::btNewInsClick);
  Bind(btOk->OnClick, &TfmChange::btOkClick);
}

void TfmChange::edAddrKeyPress(TObject*, char& key) { key = HexKeyFilter(key); }

void TfmChange::edAddrKeyDown(TObject*, WORD& key, TShiftState shift) {
  if (DropAddressKey(key, (shift & ssShift) != 0, (shift & ssCtrl) != 0, false)) key = 0;
}

void TfmChange::btOkClick(TObject*) {
  const std::string addr = edAddr->Text();
  uint64_t value = 0;
  // A pasted text can hold more than the filter lets through.
  if (IsBlankText(addr) || addr.size() > kEditionAddress.digits || !TryHexToUInt(addr, value)) {
    ShowMessage("Input Address !");
    edAddr->SetFocus();
    return;
  }
  if (IsBlankText(BoxBytes(*edOldValue))) {
    ShowMessage("Input Oldvalue !");
    edOldValue->SetFocus();
    return;
  }
  const int length = edNewValue->MaxLength();
  if (static_cast<int>(BoxBytes(*edNewValue).size()) != length) {
    ShowMessage("Length of NewValue must be " + std::to_string(length) + " !");
    edNewValue->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}

void TfmChange::edOldValueChange(TObject*) {
  edNewValue->SetMaxLength(static_cast<int>(BoxBytes(*edOldValue).size()));
}

void TfmChange::cbTypeChange(TObject*) {
  const int index = cbType->ItemIndex();
  if (index == FLastType) return;
  FLastType = index;
  const bool hex = index == kTypeHex;
  UseHexValues(hex);
  for (TEdit* box : {edOldValue, edNewValue})
    SetBoxBytes(*box, hex ? StrToHexText(BoxBytes(*box)) : HexTextToStr(box->Text()));
}

void TfmChange::SetTypeIndex(int index) {
  cbType->SetItemIndex(index);
  FLastType = index;
  UseHexValues(index == kTypeHex);
}

void TfmChange::UseHexValues(bool hex) {
  for (TEdit* box : {edOldValue, edNewValue}) {
    if (hex)
      Bind(box->OnKeyPress, &TfmChange::edAddrKeyPress);
    else
      box->OnKeyPress = nullptr;
  }
  btOldIns->SetEnabled(hex);
  btNewIns->SetEnabled(hex);
}

void TfmChange::InsertValue(TEdit* box) {
  if (!fmIns || fmIns->ShowModal() != mrOk) return;
  try {
    box->SetText(fmIns->ValueToHex());
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

void TfmChange::btOldInsClick(TObject*) { InsertValue(edOldValue); }

void TfmChange::btNewInsClick(TObject*) { InsertValue(edNewValue); }

}  // namespace ts::memory
