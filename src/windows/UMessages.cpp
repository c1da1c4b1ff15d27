#include "windows/UMessages.h"

#include <tuple>

#include "windows/message_catalogue.h"

namespace ts::windows {

using namespace ts::ui;

TfmMess* fmMess = nullptr;

const TClassInfo& TfmMess::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmMess", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmMess, FormCreate),
        TS_METHOD(TfmMess, sgMessDblClick),
    });
    return c;
  }();
  return info;
}

TfmMess::TfmMess(TComponent* owner) : TForm(owner) {
  SetName("fmMess");
  SetCaption("Messages");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(329, 232);

  sgMess = Make<TStringGrid>(this, "sgMess");
  sgMess->SetBounds(6, 6, 317, 186);
  sgMess->SetColCount(2);
  sgMess->SetRowCount(2);
  sgMess->SetFixedCols(0);
  sgMess->SetFixedRows(1);
  sgMess->SetDefaultRowHeight(18);
  sgMess->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing);
  sgMess->SetParent(this);
  Bind(sgMess->OnDblClick, &TfmMess::sgMessDblClick);

  std::tie(BitBtn1, BitBtn2) = MakeOkCancel(this, this, {"BitBtn1", 167, 200}, {"BitBtn2", 248, 200});
  Bind(OnCreate, &TfmMess::FormCreate);
}

void TfmMess::FormCreate(TObject*) { sgMess->InplaceEditor()->SetReadOnly(true); }

void TfmMess::sgMessDblClick(TObject*) { SetModalResult(mrOk); }

void TfmMess::FillMessages() {
  SetCaption("Messages");
  const auto rows = MessageCatalogue();
  sgMess->BeginUpdate();
  sgMess->SetColWidth(0, 200);
  sgMess->SetColWidth(1, 80);
  sgMess->SetRowCount(static_cast<int>(rows.size()) + 1);
  sgMess->SetCell(0, 0, "Message Name");
  sgMess->SetCell(1, 0, "Message Id");
  for (size_t i = 0; i < rows.size(); ++i) {
    sgMess->SetCell(0, static_cast<int>(i) + 1, rows[i].name);
    sgMess->SetCell(1, static_cast<int>(i) + 1, MessageIdText(rows[i].id));
  }
  sgMess->EndUpdate();
}

void TfmMess::SelectMessage(uint32_t n) {
  if (const auto row = ts::SelectMessage(n)) sgMess->SetRow(static_cast<int>(*row) + 1);
}

std::string TfmMess::SelectedMessageId() const { return sgMess->Cell(1, sgMess->Row()); }

}  // namespace ts::windows
