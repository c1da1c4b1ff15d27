#include "memory/UIns.h"

#include <tuple>

#include "platform/locale.h"

namespace ts::memory {

using namespace ts::ui;

TfmIns* fmIns = nullptr;

const TClassInfo& TfmIns::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmIns", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmIns, FormCreate),
        TS_METHOD(TfmIns, rbIntClick),
        TS_METHOD(TfmIns, edValueKeyDown),
        TS_METHOD(TfmIns, BitBtn1Click),
    });
    return c;
  }();
  return info;
}

TfmIns::TfmIns(TComponent* owner) : TForm(owner), separator_(platform::SystemDecimalSeparator()) {
  SetName("fmIns");
  SetCaption("Insert");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  constexpr int kBarHeight = 36;
  SetClientSize(298, 105 + kBarHeight);

  pnButtons = Make<TPanel>(this, "pnButtons");
  pnButtons->SetBevelOuter(bvNone);
  pnButtons->SetHeight(kBarHeight);
  pnButtons->SetAlign(alBottom);
  pnButtons->SetParent(this);
  std::tie(BitBtn1, BitBtn2) = MakeOkCancel(this, pnButtons, {"BitBtn1", 134, 5}, {"BitBtn2", 217, 5});
  BitBtn1->SetModalResult(mrNone);  // OK closes only a value that converts

  GroupBox1 = Make<TGroupBox>(this, "GroupBox1");
  GroupBox1->SetCaption("Selection");
  GroupBox1->SetBounds(6, 2, 286, 70);
  GroupBox1->SetParent(this);
  auto radio = [&](const char* name, const char* caption, int top) {
    // The alignment makes the window again: it comes before the parent.
    TRadioButton* rb = Make<TRadioButton>(this, name, nullptr, {8, top, 92, 17}, caption);
    rb->SetAlignment(taLeftJustify);
    rb->SetParent(GroupBox1);
    Bind(rb->OnClick, &TfmIns::rbIntClick);
    return rb;
  };
  auto kinds = [&](const char* name, const auto& names, int top) {
    TComboBox* cb = Make<TComboBox>(this, name);
    cb->SetStyle(csDropDownList);
    cb->SetBounds(108, top, 170, 21);
    for (const char* n : names) cb->AddItem(n);
    cb->SetParent(GroupBox1);
    return cb;
  };
  rbInt = radio("rbInt", "Integer value", 18);
  cbIntType = kinds("cbIntType", kIntKindNames, 16);
  rbFloat = radio("rbFloat", "Float value", 44);
  cbFloatType = kinds("cbFloatType", kFloatKindNames, 42);
  rbInt->SetChecked(true);
  cbFloatType->SetEnabled(false);

  lbValue = Make<TLabel>(this, "lbValue");
  lbValue->SetCaption("Value:");
  lbValue->SetBounds(8, 82, 40, 13);
  lbValue->SetParent(this);
  edValue = Make<TEdit>(this, "edValue");
  edValue->SetBounds(52, 78, 240, 21);
  edValue->SetParent(this);
  Bind(edValue->OnKeyDown, &TfmIns::edValueKeyDown);
  Bind(BitBtn1->OnClick, &TfmIns::BitBtn1Click);
  Bind(OnCreate, &TfmIns::FormCreate);
}

TfmIns::~TfmIns() = default;

void TfmIns::FormCreate(TObject*) {
  UseIntegerFilter(true);
  cbIntType->SetItemIndex(0);
  cbFloatType->SetItemIndex(0);
}

// The key filter and the length limit of the kind of number.
void TfmIns::UseIntegerFilter(bool integer) {
  if (integer) {
    edValue->OnKeyPress = [this](TObject*, char& key) {
      if (!AcceptIntegerKey(edValue->Text(), key)) key = 0;
    };
  } else {
    edValue->OnKeyPress = [this](TObject*, char& key) {
      if (!AcceptFloatKey(edValue->Text(), key, separator_)) key = 0;
    };
  }
  edValue->SetMaxLength(integer ? kIntegerValueMaxLength : kFloatValueMaxLength);
}

void TfmIns::rbIntClick(TObject*) {
  const bool integer = rbInt->Checked();
  UseIntegerFilter(integer);
  edValue->SetText("");
  cbFloatType->SetEnabled(!integer);
  cbIntType->SetEnabled(integer);
}

// Shift+Insert would paste past the key filter.
void TfmIns::edValueKeyDown(TObject*, WORD& key, TShiftState shift) {
  if (key == VK_INSERT && (shift & ssShift)) key = 0;
}

void TfmIns::BitBtn1Click(TObject*) {
  try {
    TestValueText(Request());
  } catch (const std::exception& e) {
    Application->MessageBox(e.what(), nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  SetModalResult(mrOk);
}

ValueRequest TfmIns::Request() const {
  ValueRequest r;
  r.is_float = rbFloat->Checked();
  r.int_kind = static_cast<IntKind>(cbIntType->ItemIndex());
  r.float_kind = static_cast<FloatKind>(cbFloatType->ItemIndex());
  r.text = edValue->Text();
  r.separator = separator_;
  return r;
}

std::string TfmIns::ValueToHex() { return ts::ValueToHex(Request()); }

std::optional<std::string> AskValueHex(TFormStyle style) {
  if (!fmIns) return std::nullopt;
  fmIns->SetFormStyle(style);
  if (fmIns->ShowModal() != mrOk) return std::nullopt;
  return fmIns->ValueToHex();
}

}  // namespace ts::memory
