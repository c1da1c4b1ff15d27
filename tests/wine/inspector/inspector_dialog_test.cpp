// The ellipsis and colour rows: the dialogs the inspector opens and what it
// does with their answers.
#include <gtest/gtest.h>

#include "ui/dialogs.h"
#include "ui/stdctrls.h"
#include "wine/inspector/inspector_fixture.h"
#include "wine/support/keyboard.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

TEST(InspectorDialog, TheColourDialogStartsAtTheColourAndItsChoiceIsWrittenByName) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  thing->SetColour(clNavy);
  f.inspector->ShowObject(thing);
  f.Select("Colour");
  ScriptedResponder responder;
  TColor started = 0;
  responder.ExpectDialog([&](TCommonDialog& d) {
    auto* colour = As<TColorDialog>(&d);
    if (!colour) return false;
    started = colour->Color();
    colour->SetColor(0x00FFFF);
    return true;
  });
  f.inspector->EditByDialog();
  EXPECT_EQ(started, clNavy);
  EXPECT_EQ(thing->Colour(), clYellow);
  EXPECT_EQ(f.ValueOf("Colour"), "clYellow");
}

TEST(InspectorDialog, CancellingTheColourDialogWritesNothing) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  f.Select("Colour");
  thing->SetColour(clGreen);  // behind the inspector's back: no refresh may happen
  ScriptedResponder responder;
  responder.ExpectDialog([](TCommonDialog&) { return false; });
  f.inspector->EditByDialog();
  EXPECT_EQ(thing->Colour(), clGreen);
  EXPECT_EQ(f.ValueOf("Colour"), "clRed");
}

TEST(InspectorDialog, DoubleClickingAColourEditorOpensTheColourDialog) {
  InspectorForm f;
  auto* thing = Make<TInspectedThing>(f.form, "Thing");
  f.inspector->ShowObject(thing);
  f.Select("Colour");
  ScriptedResponder responder;
  bool asked = false;
  responder.ExpectDialog([&](TCommonDialog& d) {
    asked = As<TColorDialog>(&d) != nullptr;
    static_cast<TColorDialog&>(d).SetColor(0x123456);
    return asked;
  });
  RECT edit;
  GetWindowRect(f.Props()->Editor()->Handle(), &edit);
  ClickAt(f.Props()->Editor()->Handle(), {edit.left + 4, (edit.top + edit.bottom) / 2}, true);
  EXPECT_TRUE(asked);
  EXPECT_EQ(thing->Colour(), 0x123456u);
  EXPECT_EQ(f.ValueOf("Colour"), "$00123456");
}

TEST(InspectorDialog, TheFontDialogGivesTheChosenFontToTheProperty) {
  InspectorForm f;
  auto* button = Make<TButton>(f.form, "B");
  button->SetParent(f.form);
  button->Font().SetSize(9);
  f.inspector->ShowObject(button);
  f.Select("Font");
  ScriptedResponder responder;
  int started = 0;
  bool forced = false;
  responder.ExpectDialog([&](TCommonDialog& d) {
    auto* font = As<TFontDialog>(&d);
    if (!font) return false;
    started = font->Font().Size();
    forced = font->ForceFontExist();
    font->Font().SetSize(15);
    return true;
  });
  // The ellipsis button, clicked.
  ClickAt(f.Props()->Editor()->Handle(), Centre(f.Props()->Editor()->ButtonScreenRect()));
  EXPECT_EQ(started, 9);
  EXPECT_TRUE(forced);
  EXPECT_EQ(button->Font().Size(), 15);
}

TEST(InspectorDialog, AFileNameRowOpensTheFileDialogAtItsText) {
  InspectorForm f;
  auto* dialog = Make<TOpenDialog>(f.form, "Od");
  dialog->SetFileName("C:\\start.txt");
  f.inspector->ShowObject(dialog);
  f.Select("FileName");
  EXPECT_EQ(f.Props()->Editor()->EditType(), edPointerChange);
  ScriptedResponder responder;
  std::string filter, start;
  responder.ExpectDialog([&](TCommonDialog& d) {
    auto* open = As<TOpenDialog>(&d);
    if (!open) return false;
    filter = open->Filter();
    start = open->FileName();
    open->SetFileName("C:\\chosen.bin");
    return true;
  });
  f.inspector->EditByDialog();
  EXPECT_EQ(filter, "All files (*.*)|*.*");
  EXPECT_EQ(start, "C:\\start.txt");
  EXPECT_EQ(dialog->FileName(), "C:\\chosen.bin");
  EXPECT_EQ(f.ValueOf("FileName"), "C:\\chosen.bin");
}

}  // namespace
}  // namespace ts::test
