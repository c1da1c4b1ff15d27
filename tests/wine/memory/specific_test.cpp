#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "memory/USpecific.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using memory::TfmSpecific;

class SpecificDialog : public ::testing::Test {
 protected:
  void SetUp() override { fm = ui::CreateUnique<TfmSpecific>(&TestApplication()); }
  int Run(const std::function<void()>& work) {
    responder.ExpectModal([&](TForm&) { work(); });
    return fm->ShowModal();
  }
  // The names of the checked radio buttons.
  std::vector<std::string> Checked() const {
    std::vector<std::string> on;
    for (TRadioButton* rb : {fm->rbNewValue, fm->rbOldValue, fm->rbType, fm->rbAddress, fm->rbHint, fm->rbRemove,
                             fm->rbSelect, fm->rbCheck, fm->rbChange})
      if (rb->Checked()) on.push_back(rb->Name());
    return on;
  }

  ScriptedResponder responder;
  std::unique_ptr<TfmSpecific> fm;
};

TEST_F(SpecificDialog, OneColumnAndOneOperationAreChosenAndChangeCannotBe) {
  Run([&] {
    EXPECT_EQ(fm->Caption(), "Specific");
    EXPECT_EQ(Checked(), (std::vector<std::string>{"rbNewValue", "rbRemove"}));
    EXPECT_FALSE(fm->rbChange->Enabled());
    ClickButton(*fm->rbHint);
    ClickButton(*fm->rbCheck);
    EXPECT_EQ(Checked(), (std::vector<std::string>{"rbHint", "rbCheck"}));
    ClickButton(*fm->rbChange);
    EXPECT_EQ(Checked(), (std::vector<std::string>{"rbHint", "rbCheck"}));
    ClickButton(*fm->rbType);
    EXPECT_EQ(Checked(), (std::vector<std::string>{"rbType", "rbCheck"})) << "the groups are apart";
  });
}

TEST_F(SpecificDialog, OkWantsAValueAndKeepsItAsTyped) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{" HEX ", true}, Case{"0", true}}) {
    SCOPED_TRACE(std::string("[") + c.typed + "]");
    fm = ui::CreateUnique<TfmSpecific>(&TestApplication());
    if (!c.accepted) responder.ExpectMessageBox(IDOK);
    const size_t asked = responder.Boxes().size();
    const int result = Run([&] {
      TypeKeys(fm->edValue->Handle(), c.typed);
      ClickButton(*fm->btOk);
      ASSERT_EQ(responder.Boxes().size(), asked + (c.accepted ? 0 : 1));
      if (c.accepted) return;
      EXPECT_EQ(responder.Boxes().back().text, "Input Value !");
      EXPECT_EQ(responder.Boxes().back().flags, static_cast<unsigned>(MB_OK));
      EXPECT_TRUE(fm->edValue->Focused());
    });
    EXPECT_EQ(result, c.accepted ? mrOk : mrCancel);
    EXPECT_EQ(fm->edValue->Text(), c.typed);
  }
}

TEST_F(SpecificDialog, OpenedAndClosedManyTimesLeavesNothing) {
  fm.reset();
  auto cycle = [&] {
    auto dialog = ui::CreateUnique<TfmSpecific>(&TestApplication());
    responder.ExpectModal([&](TForm&) {
      ClickButton(*dialog->rbAddress);
      TypeKeys(dialog->edValue->Handle(), "00401000");
      ClickButton(*dialog->btOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
  };
  EXPECT_TRUE(LeavesNothing(cycle, 200));
}

}  // namespace
}  // namespace ts::test
