#include "inspector/StrLEdit.h"

#include "base/ansi_text.h"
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
  SetCaption(Utf16ToAnsi(u"Редактор строк"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(430, 278);
  Font().SetColor(clBlack);

  Bevel1 = Make<TBevel>(this, "Bevel1");
  Bevel1->SetBounds(8, 8, 414, 230);
  Bevel1->SetParent(this);
  LineCount = Make<TLabel>(this, "LineCount");
  LineCount->SetCaption(Utf16ToAnsi(u"0 Линий"));
  LineCount->SetBounds(16, 14, 169, 13);
  LineCount->SetParent(this);
  Memo_ = Make<TMemo>(this, "Memo");
  Memo_->SetScrollBars(ssBoth);
  Memo_->SetBounds(16, 31, 398, 199);
  Memo_->SetParent(this);

  auto button = [&](auto* b, const char16_t* caption, int left, int width) {
    if (caption) b->SetCaption(Utf16ToAnsi(caption));
    b->SetBounds(left, 246, width, 25);
    b->SetParent(this);
    return b;
  };
  LoadBtn = button(Make<TButton>(this, "LoadBtn"), u"&Загрузить...", 8, 88);
  SaveBtn = button(Make<TButton>(this, "SaveBtn"), u"&Сохранить..", 100, 88);
  HelpBtn = button(Make<TButton>(this, "HelpBtn"), u"&Help", 192, 64);
  HelpBtn->SetVisible(false);
  bibOk = Make<TBitBtn>(this, "bibOk");
  bibOk->SetKind(bkOK);
  button(bibOk, u"ОК", 262, 75);
  bibCancel = Make<TBitBtn>(this, "bibCancel");
  bibCancel->SetKind(bkCancel);
  button(bibCancel, u"Отмена", 347, 75);

  const std::string filter =
      Utf16ToAnsi(u"Текстовые файлы (*.TXT)|*.TXT|Файлы настроек (*.SYS;*.INI)|*.SYS;*.INI|"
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
  singleLine_ = Utf16ToAnsi(u"Линия");
  multipleLines_ = Utf16ToAnsi(u"Линий");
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
