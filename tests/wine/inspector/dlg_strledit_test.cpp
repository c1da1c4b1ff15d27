// The string list editor worked as a person works it: lines typed and
// counted, files loaded and saved through the scripted file dialogs,
// Escape in the memo, OK and Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf8.h"
#include "inspector/StrLEdit.h"
#include "wine/inspector/dlg_files.h"
#include "platform/system_error.h"
#include "platform/wide_text.h"
#include "ui/strings.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using inspector::TStrEditDlg;
using namespace ts::ui;

std::string Ru(const char16_t* text) { return Utf16ToUtf8(text); }

class StringListEditor : public testing::Test {
 protected:
  void SetUp() override { dlg = ui::CreateUnique<TStrEditDlg>(&TestApplication()); }
  // The next file dialog answers with `path`, after checking it is `which`.
  void Answer(TOpenDialog* which, const std::string& path, std::string* proposed = nullptr) {
    responder.ExpectDialog([which, path, proposed](TCommonDialog& d) {
      EXPECT_EQ(&d, which);
      auto& file = static_cast<TOpenDialog&>(d);
      if (proposed) *proposed = file.FileName();
      file.SetFileName(path);
      return true;
    });
  }
  std::vector<std::string> MemoLines() const {
    TStringList lines;
    lines.SetText(dlg->Memo()->Text());
    return lines.Lines();
  }
  ScriptedResponder responder;
  ScratchFolder folder;
  std::unique_ptr<TStrEditDlg> dlg;
};

TEST_F(StringListEditor, FormControlsAndFileDialogs) {
  EXPECT_EQ(dlg->Caption(), Ru(u"Редактор строк"));
  EXPECT_EQ(dlg->BorderStyle(), bsDialog);
  EXPECT_EQ(dlg->ClientWidth(), 430);
  EXPECT_EQ(dlg->ClientHeight(), 278);
  EXPECT_EQ(dlg->Font().Color(), clBlack);
  EXPECT_EQ(dlg->HelpContext(), 26000);
  EXPECT_EQ(dlg->ActiveControl(), dlg->Memo());
  EXPECT_EQ(dlg->Memo()->ScrollBars(), ssBoth);
  EXPECT_EQ(dlg->LineCount->Caption(), Ru(u"0 Линий"));
  struct {
    TButton* button;
    const char16_t* caption;
  } buttons[] = {{dlg->LoadBtn, u"&Загрузить..."}, {dlg->SaveBtn, u"&Сохранить.."}, {dlg->HelpBtn, u"&Help"},
                 {dlg->bibOk, u"ОК"}, {dlg->bibCancel, u"Отмена"}};
  for (const auto& b : buttons) EXPECT_EQ(b.button->Caption(), Ru(b.caption)) << b.button->Name();
  EXPECT_FALSE(dlg->HelpBtn->Visible());
  EXPECT_EQ(dlg->bibOk->ModalResult(), mrOk);
  EXPECT_EQ(dlg->bibCancel->ModalResult(), mrCancel);
  // The memo lies inside the bevel's frame.
  EXPECT_GT(dlg->Memo()->Left(), dlg->Bevel1->Left());
  EXPECT_LT(dlg->Memo()->Top() + dlg->Memo()->Height(), dlg->Bevel1->Top() + dlg->Bevel1->Height());
  // The bevel's window is only its frame: the memo inside shows through.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dlg->Bevel1->Handle(), region), ERROR);
  EXPECT_TRUE(PtInRegion(region, 1, 1));
  EXPECT_FALSE(PtInRegion(region, dlg->Bevel1->Width() / 2, dlg->Bevel1->Height() / 2));
  DeleteObject(region);
  EXPECT_EQ(dlg->Bevel1->Shape(), bsFrame);
  ASSERT_TRUE(dlg->Bevel1->ClassType().FindProperty("Style"));
  EXPECT_EQ(dlg->Bevel1->ClassType().FindProperty("Style")->get(*dlg->Bevel1).ordinal, bsLowered);

  const std::string filter = Ru(
      u"Текстовые файлы (*.TXT)|*.TXT|Файлы настроек (*.SYS;*.INI)|*.SYS;*.INI|Файлы запуска (*.BAT)|*.BAT|"
      u"Все файлы (*.*)|*.*");
  EXPECT_EQ(dlg->OpenDialog->Filter(), filter);
  EXPECT_EQ(dlg->SaveDialog->Filter(), filter);
  EXPECT_EQ(dlg->OpenDialog->DefaultExt(), "TXT");
  EXPECT_TRUE(dlg->OpenDialog->FileMustExist());
  EXPECT_TRUE(dlg->OpenDialog->PathMustExist());
  EXPECT_TRUE(dlg->SaveDialog->OverwritePrompt());
  EXPECT_TRUE(dlg->SaveDialog->PathMustExist());
  EXPECT_FALSE(dlg->SaveDialog->FileMustExist());
  EXPECT_EQ(dlg->OpenDialog->HelpContext(), 27040);
  EXPECT_EQ(dlg->SaveDialog->HelpContext(), 27050);
}

TEST_F(StringListEditor, LineCountSaysOneLineOrLines) {
  struct {
    const char* text;
    const char16_t* count;
  } cases[] = {
      {"", u"0 Линий"},        {"one", u"1 Линия"},          {"one\r\n", u"1 Линия"},
      {"one\r\ntwo", u"2 Линий"}, {"a\r\n\r\nc\r\n", u"3 Линий"}, {"\r\n", u"1 Линия"},
  };
  for (const auto& c : cases) {
    dlg->Memo()->SetText("x\r\ny\r\nz\r\nw");  // a count of its own first
    dlg->Memo()->SetText(c.text);
    EXPECT_EQ(dlg->LineCount->Caption(), Ru(c.count)) << c.text;
  }
}

// A text file in the ANSI code page, or in UTF-8 after its mark; saved in the
// code page when it holds every character, else in UTF-8 with the mark.
TEST_F(StringListEditor, LoadReplacesTheLinesAndSaveProposesTheLoadedFile) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string beyond = Ru(u"первая 中文\r\nsecond line\r\n\r\nlast\r\n");  // in no single-byte code page
  // A word with a letter beyond ASCII that the code page holds (1252, 1251).
  std::wstring word;
  std::string cafe;
  for (const wchar_t* w : {L"caf\u00E9", L"\u0436\u0443\u043A"}) {
    char ansi[16] = {};
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w, -1, ansi, sizeof ansi, nullptr, &lost);
    if (n > 1 && !lost) {
      word = w;
      cafe = std::string(ansi, static_cast<size_t>(n - 1));
      break;
    }
  }
  ASSERT_FALSE(cafe.empty()) << "code page " << GetACP();
  const std::string wordText = platform::FromWide(word.c_str());
  struct {
    std::string file;
    std::vector<std::string> lines;
    std::string saved;
  } cases[] = {
      {mark + beyond, {Ru(u"первая 中文"), "second line", "", "last"}, mark + beyond},
      {cafe + "\r\nsecond line\r\n", {wordText, "second line"}, cafe + "\r\nsecond line\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    const std::string loaded = folder.Write("in.txt", c.file);
    dlg->Memo()->SetText("old 1\r\nold 2\r\nold 3");
    Answer(dlg->OpenDialog, loaded);
    ClickButton(*dlg->LoadBtn);
    EXPECT_EQ(MemoLines(), c.lines);
    std::string proposed;
    const std::string saved = folder.Path("out.txt");
    Answer(dlg->SaveDialog, saved, &proposed);
    ClickButton(*dlg->SaveBtn);
    EXPECT_EQ(proposed, loaded);
    const std::vector<uint8_t> bytes = ReadBytes(saved);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.saved);
  }
  EXPECT_EQ(dlg->LineCount->Caption(), Ru(u"2 Линий"));
  EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(StringListEditor, SaveWritesEveryLineEndedByCrLf) {
  struct {
    const char* file;
    const char* saved;
  } cases[] = {
      {"a\nb\n", "a\r\nb\r\n"}, {"a\rb", "a\r\nb\r\n"}, {"", ""}, {"only", "only\r\n"},
  };
  for (const auto& c : cases) {
    Answer(dlg->OpenDialog, folder.Write("lf.txt", std::string(c.file)));
    ClickButton(*dlg->LoadBtn);
    Answer(dlg->SaveDialog, folder.Path("crlf.txt"));
    ClickButton(*dlg->SaveBtn);
    const std::vector<uint8_t> bytes = ReadBytes(folder.Path("crlf.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.saved) << c.file;
  }
}

TEST_F(StringListEditor, CancelledFileDialogsChangeNothing) {
  dlg->Memo()->SetText("kept");
  responder.ExpectDialog([](TCommonDialog&) { return false; });
  ClickButton(*dlg->LoadBtn);
  EXPECT_EQ(dlg->Memo()->Text(), "kept");
  responder.ExpectDialog([&](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).SetFileName(folder.Path("never.txt"));
    return false;
  });
  ClickButton(*dlg->SaveBtn);
  EXPECT_EQ(GetFileAttributesA(folder.Path("never.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(StringListEditor, FileErrorsNameTheFileAndTheReasonAndTheDialogStaysOpen) {
  const std::string missing = folder.Path("missing.txt");
  const std::string noFolder = folder.Path("no such folder\\out.txt");
  dlg->Memo()->SetText("kept\r\n");
  responder.ExpectModal([&](TForm& f) {
    Answer(dlg->OpenDialog, missing);
    responder.ExpectMessageBox(IDOK);
    ClickButton(*dlg->LoadBtn);
    Answer(dlg->SaveDialog, noFolder);
    responder.ExpectMessageBox(IDOK);
    ClickButton(*dlg->SaveBtn);
    EXPECT_EQ(f.ModalResult(), mrNone) << "the dialog stays open";
    ClickButton(*dlg->bibOk);
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_EQ(dlg->Memo()->Text(), "kept\r\n");
  ASSERT_EQ(responder.Boxes().size(), 2u);
  EXPECT_EQ(responder.Boxes()[0].text,
            "Cannot open file \"" + missing + "\". " + platform::SystemErrorText(ERROR_FILE_NOT_FOUND) + ".");
  EXPECT_EQ(responder.Boxes()[1].text,
            "Cannot create file \"" + noFolder + "\". " + platform::SystemErrorText(ERROR_PATH_NOT_FOUND) + ".");
  for (const AskedBox& b : responder.Boxes()) EXPECT_TRUE(b.flags & MB_ICONERROR);
}

// Keys go to the memo as typed; Escape in the memo ends the dialog with
// Cancel, the lines typed so far left in it.
TEST_F(StringListEditor, TypingCountsLinesAndEscapeInTheMemoCancels) {
  responder.ExpectModal([&](TForm& f) {
    // The focus goes with the activation: the dialog takes the foreground
    // first, checked, so that another program's window cannot take it.
    SetForegroundWindow(f.Handle());
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == f.Handle(); }));
    EXPECT_EQ(GetFocus(), dlg->Memo()->Handle()) << "the focus starts in the memo";
    TypeKeys(dlg->Memo()->Handle(), "ab");
    EXPECT_EQ(dlg->LineCount->Caption(), Ru(u"1 Линия"));
    TypeKeys(dlg->Memo()->Handle(), "\rcd");
    EXPECT_EQ(dlg->LineCount->Caption(), Ru(u"2 Линий"));
    PressKey(dlg->Memo()->Handle(), VK_ESCAPE);
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(MemoLines(), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(StringListEditor, OkKeepsTheLoadedLinesForTheCaller) {
  const std::string path = folder.Write("lines.ini", std::string("[s]\r\nkey=value\r\n"));
  responder.ExpectModal([&](TForm&) {
    Answer(dlg->OpenDialog, path);
    ClickButton(*dlg->LoadBtn);
    ClickButton(*dlg->bibOk);
  });
  ASSERT_EQ(dlg->ShowModal(), mrOk);
  TStringList taken;
  taken.SetText(dlg->Memo()->Text());
  EXPECT_EQ(taken.Lines(), (std::vector<std::string>{"[s]", "key=value"}));
}

TEST(StringListEditorLifetime, OpenedAndClosedManyTimesLeavesNothing) {
  ScriptedResponder responder;
  EXPECT_TRUE(LeavesNothing(
      [&] {
        auto dlg = ui::CreateUnique<TStrEditDlg>(&TestApplication());
        dlg->Memo()->SetText("one\r\ntwo");
        responder.ExpectModal([&](TForm&) { ClickButton(*dlg->bibOk); });
        EXPECT_EQ(dlg->ShowModal(), mrOk);
      },
      200));
}

}  // namespace
}  // namespace ts::test
