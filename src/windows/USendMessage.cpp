#include "windows/USendMessage.h"

#include <stdexcept>
#include <string>

#include "base/utf8.h"
#include "base/hex_key_filter.h"
#include "windows/UMessages.h"
#include "windows/message_catalogue.h"

namespace ts::windows {

using namespace ts::ui;

TfmSendMes* fmSendMes = nullptr;

namespace {
constexpr int kHexLength = 8;
constexpr int kDecLength = 16;
}  // namespace

const TClassInfo& TfmSendMes::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmSendMes", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmSendMes, FormCreate),
        TS_METHOD(TfmSendMes, rbHexClick),
        TS_METHOD(TfmSendMes, btMessClick),
        TS_METHOD(TfmSendMes, btSendClick),
        TS_METHOD(TfmSendMes, HexKeyPress),
        TS_METHOD(TfmSendMes, DecKeyPress),
    });
    return c;
  }();
  return info;
}

TfmSendMes::TfmSendMes(TComponent* owner) : TForm(owner) {
  SetName("fmSendMes");
  SetCaption("Send Message");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(234, 167);

  // Each field: its label at the left, its box at x 96.
  auto row = [&](const char* labelName, const char* caption, const char* editName, int top, int width) {
    TLabel* l = Make<TLabel>(this, labelName, this, {8, top + 4, 80, 13}, caption);
    return std::make_pair(l, Make<TEdit>(this, editName, this, {96, top, width, 21}));
  };
  std::tie(lbHWND, edHWND) = row("lbHWND", "Window handle", "edHWND", 8, 130);
  std::tie(lbMessage, edMessage) = row("lbMessage", "Message", "edMessage", 36, 104);
  std::tie(lbwParam, edwParam) = row("lbwParam", "wParam", "edwParam", 64, 130);
  std::tie(lblParam, edlParam) = row("lblParam", "lParam", "edlParam", 92, 130);
  edHWND->SetReadOnly(true);
  edHWND->SetColor(clBtnFace);
  btMess = Make<TButton>(this, "btMess", this, {204, 36, 22, 21}, "...");
  fields_ = {edHWND, edMessage, edwParam, edlParam};
  labels_ = {lbHWND, lbMessage, lbwParam, lblParam};

  rbHex = Make<TRadioButton>(this, "rbHex", this, {8, 140, 50, 17}, "HEX");
  rbDec = Make<TRadioButton>(this, "rbDec", this, {60, 140, 50, 17}, "DEC");
  rbHex->SetChecked(true);

  // Narrower than an OK/Cancel pair: both stand beside the radio buttons.
  btSend = Make<TButton>(this, "btSend", this, {112, 136, 56, 25}, "Send");
  btSend->SetDefault(true);
  btCancel = Make<TBitBtn>(this, "btCancel", this, {172, 136, 56, 25});
  btCancel->SetKind(bkCancel);

  Bind(rbHex->OnClick, &TfmSendMes::rbHexClick);
  Bind(rbDec->OnClick, &TfmSendMes::rbHexClick);
  Bind(btMess->OnClick, &TfmSendMes::btMessClick);
  Bind(btSend->OnClick, &TfmSendMes::btSendClick);
  Bind(OnCreate, &TfmSendMes::FormCreate);
}

void TfmSendMes::FormCreate(TObject*) {
  for (TEdit* e : fields_) e->SetMaxLength(kHexLength);
  UseFilters(true);
}

void TfmSendMes::HexKeyPress(TObject*, char& key) { key = HexKeyFilter(key); }

void TfmSendMes::DecKeyPress(TObject* sender, char& key) {
  key = DecKeyFilter(static_cast<TEdit*>(sender)->Text(), key);
}

void TfmSendMes::UseFilters(bool hex) {
  for (TEdit* e : fields_) {
    if (hex)
      Bind(e->OnKeyPress, &TfmSendMes::HexKeyPress);
    else
      Bind(e->OnKeyPress, &TfmSendMes::DecKeyPress);
  }
}

// Every field is converted before any changes: a DEC value out of the 32-bit
// range refuses the switch and leaves the fields and the mode as they were.
void TfmSendMes::rbHexClick(TObject*) {
  const bool hex = rbHex->Checked();
  if (hex == hex_) return;  // a click on the checked button
  std::array<std::string, 4> texts;
  try {
    for (size_t i = 0; i < fields_.size(); ++i)
      texts[i] = hex ? DecFieldToHex(fields_[i]->Text()) : HexFieldToDec(fields_[i]->Text());
  } catch (const std::exception& e) {
    (hex_ ? rbHex : rbDec)->SetChecked(true);
    Application->MessageBox(e.what(), nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  hex_ = hex;
  for (size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->SetMaxLength(hex ? kHexLength : kDecLength);
    fields_[i]->SetText(texts[i]);
  }
  UseFilters(hex);
}

void TfmSendMes::btMessClick(TObject*) {
  if (!fmMess) return;
  fmMess->FillMessages();
  fmMess->SetFormStyle(FormStyle());
  if (!IsBlankField(edMessage->Text())) {
    try {
      fmMess->SelectMessage(static_cast<uint32_t>(ReadMessageField(edMessage->Text(), hex_)));
    } catch (const std::exception&) {
      // Not a number of the notation: the catalogue opens where it was.
    }
  }
  if (fmMess->ShowModal() != mrOk) return;
  edMessage->SetText(MessageIdToField(fmMess->SelectedMessageId(), hex_));
}

void TfmSendMes::btSendClick(TObject*) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!IsBlankField(fields_[i]->Text())) continue;
    Application->MessageBox(EmptyFieldText(labels_[i]->Caption()), Utf16ToUtf8(u"Ошибка").c_str(),
                            MB_OK | MB_ICONERROR);
    (fields_[i] == edMessage ? static_cast<TWinControl*>(btMess) : fields_[i])->SetFocus();
    return;
  }
  // A value that does not convert (DEC out of range) keeps the dialog open.
  try {
    Read();
  } catch (const std::exception& e) {
    Application->MessageBox(e.what(), nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  SetModalResult(mrOk);
}

TfmSendMes::Values TfmSendMes::Read() const {
  return {ReadMessageField(edHWND->Text(), hex_), ReadMessageField(edMessage->Text(), hex_),
          ReadMessageField(edwParam->Text(), hex_), ReadMessageField(edlParam->Text(), hex_)};
}

}  // namespace ts::windows
