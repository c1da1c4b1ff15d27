// The rows whose ellipsis opens the string list editor or the picture
// editor: the dialog starts with the property's value, OK writes the edited
// value into the property, Cancel leaves it alone.
#include <gtest/gtest.h>

#include "inspector/StrLEdit.h"
#include "inspector/velPicEdit.h"
#include "ui/edits.h"
#include "ui/image.h"
#include "ui/picture.h"
#include "wine/inspector/dlg_files.h"
#include "wine/inspector/inspector_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

struct LinesCase {
  const char* name;
  int answer;
  std::vector<std::string> expected;
};

TEST(InspectorEditorDialogs, AStringListRowEditsTheLinesInTheStringListEditor) {
  const LinesCase cases[] = {{"ok", mrOk, {"first", "second", "third"}}, {"cancel", mrCancel, {"one", "two"}}};
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    InspectorForm f;
    auto* memo = Make<TMemo>(f.form, "Notes");
    memo->SetParent(f.form);
    memo->Lines().SetLines({"one", "two"});
    f.inspector->ShowObject(memo);
    f.Select("Lines");
    ScriptedResponder responder;
    std::vector<std::string> shown;
    responder.ExpectModal([&](TForm& form) {
      auto* dlg = As<inspector::TStrEditDlg>(&form);
      ASSERT_NE(dlg, nullptr);
      shown = dlg->Memo()->Lines().Lines();
      dlg->Memo()->SetText("first\r\nsecond\r\nthird");
      form.SetModalResult(c.answer);
    });
    ClickAt(f.Props()->Editor()->Handle(), Centre(f.Props()->Editor()->ButtonScreenRect()));
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(memo->Lines().Lines(), c.expected);
  }
}

TEST(InspectorEditorDialogs, TheHintRowIsEditedAsLinesAndComesBackAsTheWholeText) {
  InspectorForm f;
  auto* button = Make<TButton>(f.form, "B");
  button->SetParent(f.form);
  button->SetHint("short hint");
  f.inspector->ShowObject(button);
  f.Select("Hint");
  ScriptedResponder responder;
  std::string shown;
  responder.ExpectModal([&](TForm& form) {
    auto* dlg = As<inspector::TStrEditDlg>(&form);
    ASSERT_NE(dlg, nullptr);
    shown = dlg->Memo()->Text();
    dlg->Memo()->SetText("line one\r\nline two");
    form.SetModalResult(mrOk);
  });
  f.inspector->EditByDialog();
  EXPECT_EQ(shown, "short hint");
  EXPECT_EQ(button->Hint(), "line one\r\nline two");
}

TEST(InspectorEditorDialogs, APictureRowTakesThePictureTheEditorEndsWith) {
  ScratchFolder files;
  const std::string before = files.Write("before.bmp", BmpBytes(8, 6, 24, 1));
  const std::string after = files.Write("after.ico", IcoBytes(16, 0xFF00FF00));
  struct {
    const char* name;
    int answer;
    int width;  // of the view's picture afterwards
  } cases[] = {{"ok", mrOk, 16}, {"cancel", mrCancel, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InspectorForm f;
    auto* image = Make<TImage>(f.form, "Img");
    image->SetParent(f.form);
    image->Picture().LoadFromFile(before);
    f.inspector->ShowObject(image);
    f.Select("Picture");
    ScriptedResponder responder;
    int shownWidth = 0;
    responder.ExpectModal([&](TForm& form) {
      auto* editor = As<inspector::TPictEditor>(&form);
      ASSERT_NE(editor, nullptr);
      shownWidth = editor->Image->Picture().Width();
      editor->Image->Picture().LoadFromFile(after);
      form.SetModalResult(c.answer);
    });
    f.inspector->EditByDialog();
    EXPECT_EQ(shownWidth, 8);
    EXPECT_EQ(image->Picture().Width(), c.width);
  }
}

}  // namespace
}  // namespace ts::test
