// The picture editor and its dialog worked as a person works them:
// pictures loaded and saved through the scripted file dialogs, copied in
// one editor and pasted in a later one, cleared; failures reported with
// the file and the reason while the editor stays open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf8.h"
#include "wine/inspector/dlg_files.h"
#include "inspector/velPicEdit.h"
#include "platform/system_error.h"
#include "ui/picture.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"

namespace ts::test {
namespace {

using inspector::PictureSlot;
using inspector::TPictDialog;
using inspector::TPictEditor;
using namespace ts::ui;

std::string Ru(const char16_t* text) { return Utf16ToUtf8(text); }

class PictureEditor : public testing::Test {
 protected:
  void SetUp() override {
    inspector::ResetPictureSlot();
    dialog = std::make_unique<TPictDialog>(&TestApplication());
    ed = dialog->Editor();
  }
  void TearDown() override { inspector::ResetPictureSlot(); }
  // The next file dialog answers with `path`, after checking it is `which`.
  void Answer(TOpenDialog* which, const std::string& path) {
    responder.ExpectDialog([which, path](TCommonDialog& d) {
      EXPECT_EQ(&d, which);
      static_cast<TOpenDialog&>(d).SetFileName(path);
      return true;
    });
  }
  void LoadThrough(TPictEditor* e, const std::string& path) {
    Answer(e->OD, path);
    ClickButton(*e->Load);
  }
  // The saved bytes of the editor's picture.
  std::vector<uint8_t> Saved(TPictEditor* e, const std::string& name) {
    Answer(e->SD, folder.Path(name));
    ClickButton(*e->Save);
    return ReadBytes(folder.Path(name));
  }
  ScriptedResponder responder;
  ScratchFolder folder;
  std::unique_ptr<TPictDialog> dialog;
  TPictEditor* ed;
};

TEST_F(PictureEditor, FormButtonsAndFrame) {
  EXPECT_EQ(ed->Caption(), Ru(u"Редактор изображения"));
  EXPECT_EQ(ed->Width(), 300);
  EXPECT_EQ(ed->Height(), 250);
  MINMAXINFO mm{};
  SendMessageA(ed->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  EXPECT_EQ(mm.ptMinTrackSize.x, 300);
  EXPECT_EQ(mm.ptMinTrackSize.y, 250);
  const LONG style = GetWindowLongA(ed->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  struct {
    TButton* button;
    const char16_t* caption;
  } buttons[] = {{ed->Load, u"&Загрузить..."}, {ed->Save, u"&Сохранить..."}, {ed->Copy, u"&Копировать"},
                 {ed->Paste, u"&Вставить"},   {ed->Clear, u"&Очистить"},    {ed->bibOk, u"ОК"},
                 {ed->bibCancel, u"Отмена"}};
  for (const auto& b : buttons) EXPECT_EQ(b.button->Caption(), Ru(b.caption)) << b.button->Name();
  EXPECT_EQ(ed->Image->Parent(), ed->ScrollBox1);
  EXPECT_EQ(dialog->Image(), ed->Image);
  EXPECT_EQ(ed->OD->Filter(), "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico");
  EXPECT_EQ(ed->SD->Filter(), ed->OD->Filter());
}

TEST_F(PictureEditor, LoadsAndSavesEachKindByteForByte) {
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    TPictureKind kind;
    int width, height;
  } cases[] = {
      {"grey8.bmp", BmpBytes(5, 3, 8, 1), TPictureKind::Bitmap, 5, 3},
      {"rgb24.BMP", BmpBytes(7, 4, 24, 9), TPictureKind::Bitmap, 7, 4},
      {"mono.bmp", BmpBytes(9, 2, 1, 3), TPictureKind::Bitmap, 9, 2},
      {"icon.ico", IcoBytes(16, 0x00FF8000), TPictureKind::Icon, 16, 16},
  };
  for (const auto& c : cases) {
    LoadThrough(ed, folder.Write(c.name, c.bytes));
    EXPECT_EQ(ed->Image->Kind(), c.kind) << c.name;
    EXPECT_EQ(ed->Image->PictureWidth(), c.width) << c.name;
    EXPECT_EQ(ed->Image->PictureHeight(), c.height) << c.name;
    EXPECT_EQ(ed->Image->Width(), c.width) << "the image takes the picture's size";
    EXPECT_EQ(Saved(ed, std::string("saved_") + c.name), c.bytes) << c.name;
  }
  EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(PictureEditor, ACopyPastesInALaterEditor) {
  const std::vector<uint8_t> bmp = BmpBytes(6, 5, 24, 40);
  const std::string path = folder.Write("copied.bmp", bmp);
  responder.ExpectModal([&](TForm&) {
    EXPECT_FALSE(ed->Paste->Enabled()) << "nothing copied yet";
    LoadThrough(ed, path);
    ClickButton(*ed->Copy);
    EXPECT_TRUE(ed->Paste->Enabled());
    EXPECT_TRUE(ed->Clear->Enabled());
    ClickButton(*ed->bibOk);
  });
  EXPECT_TRUE(dialog->Execute());
  dialog.reset();  // the first editor is gone; the slot keeps the copy
  EXPECT_EQ(PictureSlot().format, static_cast<UINT>(CF_DIB));

  TPictDialog later(&TestApplication());
  TPictEditor* e = later.Editor();
  responder.ExpectModal([&](TForm&) {
    EXPECT_TRUE(e->Paste->Enabled());
    EXPECT_TRUE(e->Image->Empty());
    ClickButton(*e->Paste);
    EXPECT_EQ(e->Image->Kind(), TPictureKind::Bitmap);
    EXPECT_EQ(e->Image->PictureWidth(), 6);
    EXPECT_TRUE(e->Copy->Enabled());
    EXPECT_TRUE(e->Clear->Enabled());
    ClickButton(*e->bibOk);
  });
  ASSERT_TRUE(later.Execute());
  EXPECT_EQ(Saved(e, "pasted.bmp"), bmp);

  // An icon goes through the slot as an icon.
  const std::vector<uint8_t> ico = IcoBytes(32, 0x000000FF);
  LoadThrough(e, folder.Write("copied.ico", ico));
  ClickButton(*e->Copy);
  ClickButton(*e->Clear);
  ClickButton(*e->Paste);
  EXPECT_EQ(e->Image->Kind(), TPictureKind::Icon);
  EXPECT_EQ(Saved(e, "pasted.ico"), ico);
}

TEST_F(PictureEditor, ClearDisablesClearAndCopyUntilAPaste) {
  LoadThrough(ed, folder.Write("a.bmp", BmpBytes(4, 4, 24, 0)));
  ClickButton(*ed->Copy);
  ClickButton(*ed->Clear);
  EXPECT_TRUE(ed->Image->Empty());
  EXPECT_TRUE(As<TBitmap>(ed->Image->Picture().Graphic())) << "an empty bitmap";
  EXPECT_FALSE(ed->Clear->Enabled());
  EXPECT_FALSE(ed->Copy->Enabled());
  ClickButton(*ed->Copy);  // a disabled button does not take the click
  EXPECT_EQ(PictureSlot().format, static_cast<UINT>(CF_DIB));
  ClickButton(*ed->Paste);
  EXPECT_FALSE(ed->Image->Empty());
  EXPECT_TRUE(ed->Clear->Enabled());
  EXPECT_TRUE(ed->Copy->Enabled());
}

TEST_F(PictureEditor, FailuresNameTheFileAndTheReasonAndKeepThePicture) {
  const std::vector<uint8_t> good = BmpBytes(3, 3, 24, 5);
  struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {folder.Path("missing.bmp"), "Cannot open file \"" + folder.Path("missing.bmp") + "\". " +
                                       platform::SystemErrorText(ERROR_FILE_NOT_FOUND)},
      {folder.Write("text.bmp", std::string("this is no picture")), "Cannot load picture \"" +
                                                                        folder.Path("text.bmp") +
                                                                        "\". Bitmap image is not valid"},
      {folder.Write("short.bmp", std::vector<uint8_t>(good.begin(), good.end() - 4)),
       "Cannot load picture \"" + folder.Path("short.bmp") + "\". Bitmap image is not valid"},
      {folder.Write("text.ico", std::string("no icon either")),
       "Cannot load picture \"" + folder.Path("text.ico") + "\". Icon image is not valid"},
      {folder.Write("picture.gif", std::string("GIF89a")),
       "Cannot load picture \"" + folder.Path("picture.gif") + "\". Unknown picture file extension (.gif)"},
  };
  responder.ExpectModal([&](TForm& f) {
    LoadThrough(ed, folder.Write("good.bmp", good));
    for (const auto& c : cases) {
      responder.ExpectMessageBox(IDOK);
      LoadThrough(ed, c.path);
      EXPECT_EQ(ed->Image->PictureWidth(), 3) << c.path;
    }
    EXPECT_EQ(f.ModalResult(), mrNone) << "the editor stays open";
    ClickButton(*ed->bibCancel);
  });
  EXPECT_FALSE(dialog->Execute());
  ASSERT_EQ(responder.Boxes().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(responder.Boxes()[i].text, cases[i].reason + ".");
    EXPECT_TRUE(responder.Boxes()[i].flags & MB_ICONERROR);
  }
  EXPECT_EQ(Saved(ed, "kept.bmp"), good);
}

TEST_F(PictureEditor, SavingNothingOrIntoNoFolderSaysWhy) {
  ClickButton(*ed->Clear);
  const std::string empty = folder.Path("empty.bmp");
  const std::string noFolder = folder.Path("none\\x.bmp");
  responder.ExpectMessageBox(IDOK);
  Answer(ed->SD, empty);
  ClickButton(*ed->Save);
  LoadThrough(ed, folder.Write("b.bmp", BmpBytes(2, 2, 24, 0)));
  responder.ExpectMessageBox(IDOK);
  Answer(ed->SD, noFolder);
  ClickButton(*ed->Save);
  ASSERT_EQ(responder.Boxes().size(), 2u);
  EXPECT_EQ(responder.Boxes()[0].text, "Cannot save picture \"" + empty + "\". The picture is empty.");
  EXPECT_EQ(responder.Boxes()[1].text, "Cannot create file \"" + noFolder + "\". " +
                                           platform::SystemErrorText(ERROR_PATH_NOT_FOUND) + ".");
  EXPECT_EQ(GetFileAttributesA(empty.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A small picture sits in the middle of the scroll box; a large one starts
// at its top left and scrolls.
TEST_F(PictureEditor, TheImageIsCentredOrScrolls) {
  responder.ExpectModal([&](TForm&) {
    LoadThrough(ed, folder.Write("small.bmp", BmpBytes(20, 10, 24, 0)));
    TScrollBox* box = ed->ScrollBox1;
    EXPECT_EQ(ed->Image->Left(), (box->ClientWidth() - 20) / 2);
    EXPECT_EQ(ed->Image->Top(), (box->ClientHeight() - 10) / 2);
    EXPECT_FALSE(GetWindowLongA(box->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));

    LoadThrough(ed, folder.Write("large.bmp", BmpBytes(700, 500, 8, 0)));
    EXPECT_EQ(ed->Image->Left(), 0);
    EXPECT_EQ(ed->Image->Top(), 0);
    EXPECT_EQ(box->HorzRange(), 700);
    EXPECT_EQ(box->VertRange(), 500);
    EXPECT_TRUE(GetWindowLongA(box->Handle(), GWL_STYLE) & WS_HSCROLL);
    EXPECT_TRUE(GetWindowLongA(box->Handle(), GWL_STYLE) & WS_VSCROLL);
    SendMessageA(box->Handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(ed->Image->Left(), -box->HorzPosition());
    EXPECT_GT(box->HorzPosition(), 0);
    SendMessageA(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(box->VertPosition(), 500 - box->ClientHeight()) << "no further than the end";
    EXPECT_EQ(ed->Image->Top() + 500, box->ClientHeight());

    // A larger window centres the small picture again.
    LoadThrough(ed, folder.Path("small.bmp"));
    ed->SetBounds(ed->Left(), ed->Top(), 500, 400);
    EXPECT_EQ(ed->Image->Left(), (box->ClientWidth() - 20) / 2);
    EXPECT_EQ(ed->Image->Top(), (box->ClientHeight() - 10) / 2);
    ClickButton(*ed->bibOk);
  });
  EXPECT_TRUE(dialog->Execute());
}

// The caller fills the picture before Execute and reads it after; the
// keyboard closes the editor as the buttons do.
TEST_F(PictureEditor, ExecuteHandsThePictureBackOnOkOnly) {
  dialog->Image()->Picture().Icon().LoadFromBytes(IcoBytes(16, 0x0000FF00));
  responder.ExpectModal([&](TForm&) {
    EXPECT_EQ(ed->Image->Kind(), TPictureKind::Icon);
    LoadThrough(ed, folder.Write("c.bmp", BmpBytes(8, 8, 24, 1)));
    PressDialogKey(*ed->Load, VK_ESCAPE);
  });
  EXPECT_FALSE(dialog->Execute());
  responder.ExpectModal([&](TForm&) {
    ClickButton(*ed->Clear);
    PressDialogKey(*ed->Load, VK_RETURN);
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_TRUE(dialog->Image()->Empty());
}

TEST(PictureEditorLifetime, OpenedAndClosedManyTimesLeavesNothing) {
  inspector::ResetPictureSlot();
  ScriptedResponder responder;
  ScratchFolder folder;
  const std::string path = folder.Write("p.bmp", BmpBytes(16, 16, 24, 2));
  EXPECT_TRUE(LeavesNothing(
      [&] {
        TPictDialog dialog(&TestApplication());
        TPictEditor* e = dialog.Editor();
        responder.ExpectModal([&](TForm&) {
          responder.ExpectDialog([&](TCommonDialog& d) {
            static_cast<TOpenDialog&>(d).SetFileName(path);
            return true;
          });
          ClickButton(*e->Load);
          ClickButton(*e->Copy);
          ClickButton(*e->Paste);
          ClickButton(*e->bibOk);
        });
        EXPECT_TRUE(dialog.Execute());
      },
      200));
  inspector::ResetPictureSlot();
}

}  // namespace
}  // namespace ts::test
