#include "memory/USpecific.h"

#include <tuple>

#include "base/blank_text.h"

namespace ts::memory {

using namespace ts::ui;

const TClassInfo& TfmSpecific::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmSpecific", &TForm::StaticClass());
    c.Methods({TS_METHOD(TfmSpecific, btOkClick)});
    return c;
  }();
  return info;
}

TfmSpecific::TfmSpecific(TComponent* owner) : TForm(owner) {
  SetName("fmSpecific");
  SetCaption("Specific");
  SetBorderStyle(bsDialog);
  SetClientSize(248, 190);
  SetPosition(poScreenCenter);

  auto group = [&](const char* name, const char* caption, int left, int height) {
    return Make<TGroupBox>(this, name, this, {left, 8, 112, height}, caption);
  };
  auto radio = [&](const char* name, const char* caption, TGroupBox* parent, int row) {
    return Make<TRadioButton>(this, name, parent, {10, 18 + row * 18, 95, 17}, caption);
  };
  GroupBox1 = group("GroupBox1", "Columns", 8, 112);
  rbNewValue = radio("rbNewValue", "NewValue", GroupBox1, 0);
  rbOldValue = radio("rbOldValue", "OldValue", GroupBox1, 1);
  rbType = radio("rbType", "Type", GroupBox1, 2);
  rbAddress = radio("rbAddress", "Address", GroupBox1, 3);
  rbHint = radio("rbHint", "Hint", GroupBox1, 4);
  rbNewValue->SetChecked(true);
  GroupBox2 = group("GroupBox2", "Operations", 128, 94);
  rbRemove = radio("rbRemove", "Remove", GroupBox2, 0);
  rbSelect = radio("rbSelect", "Select", GroupBox2, 1);
  rbCheck = radio("rbCheck", "Check", GroupBox2, 2);
  rbChange = radio("rbChange", "Change", GroupBox2, 3);
  rbChange->SetEnabled(false);
  rbRemove->SetChecked(true);
  lbValue = Make<TLabel>(this, "lbValue");
  lbValue->SetCaption("Value:");
  lbValue->SetBounds(8, 128, 36, 13);
  lbValue->SetParent(this);
  edValue = Make<TEdit>(this, "edValue");
  edValue->SetBounds(48, 124, 192, 21);
  edValue->SetParent(this);
  std::tie(btOk, btCancel) = MakeOkCancel(this, this, {"btOk", 40, 156}, {"btCancel", 128, 156});
  btOk->SetModalResult(mrNone);  // btOkClick decides
  Bind(btOk->OnClick, &TfmSpecific::btOkClick);
}

void TfmSpecific::btOkClick(TObject*) {
  if (IsBlankText(edValue->Text())) {
    ShowMessage("Input Value !");
    edValue->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}

}  // namespace ts::memory
