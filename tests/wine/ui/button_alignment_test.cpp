// Check boxes and radio buttons with their text at the left of the box, or
// wrapped into lines.
#include <gtest/gtest.h>

#include <memory>

#include "ui/forms.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

TEST(ButtonAlignment, TextAtTheLeftRemakesTheButtonKeepingItsCheck) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  form->SetBounds(0, 0, 300, 200);
  TButtonControl* buttons[] = {Make<TCheckBox>(form.get(), "chbLeft"), Make<TRadioButton>(form.get(), "rbLeft")};
  for (TButtonControl* b : buttons) {
    SCOPED_TRACE(b->Name());
    b->SetParent(form.get());
    EXPECT_EQ(b->Alignment(), taRightJustify);
    EXPECT_FALSE(GetWindowLongA(b->Handle(), GWL_STYLE) & BS_LEFTTEXT);
    b->SetChecked(true);
    const HWND old = b->Handle();
    const TPropInfo* alignment = b->ClassType().FindProperty("Alignment");
    ASSERT_NE(alignment, nullptr);
    alignment->set(*b, TPropValue{taLeftJustify, {}, nullptr});
    EXPECT_NE(b->Handle(), old);
    EXPECT_TRUE(GetWindowLongA(b->Handle(), GWL_STYLE) & BS_LEFTTEXT);
    EXPECT_EQ(SendMessageA(b->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(alignment->enumNames.at(static_cast<size_t>(alignment->get(*b).ordinal)), "taLeftJustify");
    b->SetAlignment(taRightJustify);
    EXPECT_FALSE(GetWindowLongA(b->Handle(), GWL_STYLE) & BS_LEFTTEXT);
    EXPECT_TRUE(b->Checked());
  }
}

// A wrapping caption breaks into lines; the check and the side of the text
// stay when the window is made again for it.
TEST(ButtonAlignment, WordWrapRemakesTheButtonKeepingItsCheckAndSide) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  form->SetBounds(0, 0, 300, 200);
  TButtonControl* buttons[] = {Make<TCheckBox>(form.get(), "chbWrap"), Make<TRadioButton>(form.get(), "rbWrap")};
  for (TButtonControl* b : buttons) {
    SCOPED_TRACE(b->Name());
    b->SetParent(form.get());
    EXPECT_FALSE(GetWindowLongA(b->Handle(), GWL_STYLE) & BS_MULTILINE);
    b->SetAlignment(taLeftJustify);
    b->SetChecked(true);
    const TPropInfo* wrap = b->ClassType().FindProperty("WordWrap");
    ASSERT_NE(wrap, nullptr);
    wrap->set(*b, TPropValue{1, {}, nullptr});
    EXPECT_TRUE(b->WordWrap());
    const LONG style = GetWindowLongA(b->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & BS_MULTILINE);
    EXPECT_TRUE(style & BS_LEFTTEXT);
    EXPECT_EQ(SendMessageA(b->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(wrap->get(*b).ordinal, 1);
    b->SetWordWrap(false);
    EXPECT_FALSE(GetWindowLongA(b->Handle(), GWL_STYLE) & BS_MULTILINE);
    EXPECT_TRUE(b->Checked());
  }
}

}  // namespace
}  // namespace ts::test
