#include "inspector/StrLEdit.h"

#include <tuple>

#include "base/utf8.h"
#include "ui/strings.h"

namespace ts::inspector {

using namespace ts::ui;

namespace {
constexpr int kFormHelp = 26000, kOpenHelp = 27040, kSaveHelp = 27050;
}  // namespace

const TClassInfo& TStrEditDlg::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TStrEditDlg", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TStrEditDlg, FormCreate),
        TS_METHOD(TStrEditDlg, UpdateStatus),
        TS_METHOD(TStrEditDlg, FileOpen),
        TS_METHOD(TStrEditDlg, FileSave),
        TS_METHOD(TStrEditDlg, MemoKeyDown),
    });
    return c;
  }();
  return info;
}

TStrEditDlg::TStrEditDlg(TComponent* owner) : TForm(owner) {
  SetName("StrEditDlg");
  SetCaption(Utf16ToUtf8(u"Редактор строк"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(430, 278);
  Font().SetColor(clBlack);

  Bevel1 = Make<TBevel>(this, "Bevel1");
  Bevel1->SetBounds(8, 8, 414, 230);
  Bevel1->SetParent(this);
  LineCount = Make<TLabel>(this, "LineCount");
  LineCount->SetCaption(Utf16ToUtf8(u"0 Линий"));
  LineCount->SetBounds(16, 14, 169, 13);
  LineCount->SetParent(this);
  Memo_ = Make<TMemo>(this, "Memo");
  Memo_->SetScrollBars(ssBoth);
  Memo_->SetBounds(16, 31, 398, 199);
  Memo_->SetParent(this);

  LoadBtn = Make<TButton>(this, "LoadBtn", this, {8, 246, 88, 25}, Utf16ToUtf8(u"&Загрузить..."));
  SaveBtn = Make<TButton>(this, "SaveBtn", this, {100, 246, 88, 25}, Utf16ToUtf8(u"&Сохранить.."));
  HelpBtn = Make<TButton>(this, "HelpBtn", this, {192, 246, 64, 25}, "&Help");
  HelpBtn->SetVisible(false);
  std::tie(bibOk, bibCancel) = MakeOkCancel(this, this, {"bibOk", 262, 246}, {"bibCancel", 347, 246});
  bibOk->SetCaption(Utf16ToUtf8(u"ОК"));
  bibCancel->SetCaption(Utf16ToUtf8(u"Отмена"));

  const std::string filter =
      Utf16ToUtf8(u"Текстовые файлы (*.TXT)|*.TXT|Файлы настроек (*.SYS;*.INI)|*.SYS;*.INI|"
                  u"Файлы запуска (*.BAT)|*.BAT|Все файлы (*.*)|*.*");
  OpenDialog = Make<TOpenDialog>(this, "OpenDialog");
  OpenDialog->SetDefaultExt("TXT");
  OpenDialog->SetFilter(filter);
  OpenDialog->SetPathMustExist(true);
  OpenDialog->SetFileMustExist(true);
  SaveDialog = Make<TSaveDialog>(this, "SaveDialog");
  SaveDialog->SetFilter(filter);
  SaveDialog->SetOverwritePrompt(true);
  SaveDialog->SetPathMustExist(true);

  Bind(Memo_->OnChange, &TStrEditDlg::UpdateStatus);
  Bind(Memo_->OnKeyDown, &TStrEditDlg::MemoKeyDown);
  Bind(LoadBtn->OnClick, &TStrEditDlg::FileOpen);
  Bind(SaveBtn->OnClick, &TStrEditDlg::FileSave);
  Bind(OnCreate, &TStrEditDlg::FormCreate);
  SetActiveControl(Memo_);
}

void TStrEditDlg::FormCreate(TObject*) {
  SetHelpContext(kFormHelp);
  OpenDialog->SetHelpContext(kOpenHelp);
  SaveDialog->SetHelpContext(kSaveHelp);
  singleLine_ = Utf16ToUtf8(u"Линия");
  multipleLines_ = Utf16ToUtf8(u"Линий");
}

void TStrEditDlg::UpdateStatus(TObject*) {
  TStringList lines;
  lines.SetText(Memo_->Text());
  const int count = lines.Count();
  LineCount->SetCaption(std::to_string(count) + " " + (count == 1 ? singleLine_ : multipleLines_));
}

void TStrEditDlg::FileOpen(TObject*) {
  if (!OpenDialog->Execute()) return;
  TStringList lines;
  if (RunReported([&] { lines.LoadFromFile(OpenDialog->FileName()); })) Memo_->SetText(lines.Text());
}

void TStrEditDlg::FileSave(TObject*) {
  SaveDialog->SetFileName(OpenDialog->FileName());
  if (!SaveDialog->Execute()) return;
  TStringList lines;
  lines.SetText(Memo_->Text());
  RunReported([&] { lines.SaveToFile(SaveDialog->FileName()); });
}

void TStrEditDlg::MemoKeyDown(TObject*, WORD& key, TShiftState) {
  if (key == VK_ESCAPE) bibCancel->Click();
}

}  // namespace ts::inspector
