// A form's method table: it names the published handlers and binds them;
// only what it holds can be bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

class TfmBound : public TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmBound(TComponent* owner) : TForm(owner) {
    btGo = Make<TButton>(this, "btGo");
    btGo->SetParent(this);
    btAgain = Make<TButton>(this, "btAgain");
    btAgain->SetParent(this);
    Bind(btGo->OnClick, &TfmBound::btGoClick);
    Bind(btAgain->OnClick, &TfmBound::btGoClick);
    Bind(OnClose, &TfmBound::FormClose);
    Bind(OnCreate, &TfmBound::FormCreate);
  }
  TButton* btGo;
  TButton* btAgain;
  std::vector<TObject*> clicks;
  int creates = 0, closes = 0;

  void FormCreate(TObject*) { ++creates; }
  void FormClose(TObject*, TCloseAction& action) {
    ++closes;
    action = caNone;
  }
  void btGoClick(TObject* sender) { clicks.push_back(sender); }
  void NotPublished(TObject*) {}
  void BindUnpublished() { Bind(btGo->OnClick, &TfmBound::NotPublished); }
  void BindBothTo(void (TfmBound::*handler)(TObject*)) {
    Bind(btGo->OnClick, handler);
    Bind(btAgain->OnClick, handler);
  }
};

const TClassInfo& TfmBound::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TfmBound", &TForm::StaticClass());
    c.Methods({
        TS_METHOD(TfmBound, FormCreate),
        TS_METHOD(TfmBound, FormClose),
        TS_METHOD(TfmBound, btGoClick),
    });
    return c;
  }();
  return info;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(HandlerTable, TheNamesListedAreTheHandlersBound) {
  auto form = ui::CreateUnique<TfmBound>(&TestApplication());
  EXPECT_EQ(form->ClassType().MethodNames(), (std::vector<std::string>{"FormCreate", "FormClose", "btGoClick"}));
  EXPECT_EQ(Sorted(form->BoundHandlers()), Sorted(form->ClassType().MethodNames()));
  EXPECT_EQ(form->HandlerName(&form->btGo->OnClick), "btGoClick");
  EXPECT_EQ(form->HandlerName(&form->btAgain->OnClick), "btGoClick");
  EXPECT_EQ(form->HandlerName(&form->OnClose), "FormClose");
  EXPECT_EQ(form->HandlerName(&form->OnShow), "");
  // The name of a published method from the member itself.
  const TMethodInfo* m = form->ClassType().FindMethod(&TfmBound::FormClose);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Name(), "FormClose");
  EXPECT_EQ(form->ClassType().FindMethod(&TfmBound::NotPublished), nullptr);
}

TEST(HandlerTable, BoundHandlersRunOnAClickAndOnClose) {
  auto form = ui::CreateUnique<TfmBound>(&TestApplication());
  EXPECT_EQ(form->creates, 1);
  form->Show();
  // As from a person: the click comes through the window procedure.
  SendMessageA(form->btGo->Handle(), BM_CLICK, 0, 0);
  SendMessageA(form->btAgain->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form->clicks, (std::vector<TObject*>{form->btGo, form->btAgain}));
  // The close handler's answer (caNone) keeps the form open.
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form->closes, 1);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST(HandlerTable, AHandlerTheTableDoesNotHoldCannotBeBound) {
  auto form = ui::CreateUnique<TfmBound>(&TestApplication());
  EXPECT_THROW(form->BindUnpublished(), std::logic_error);
  // The event keeps its handler.
  form->btGo->OnClick(form->btGo);
  EXPECT_EQ(form->clicks.size(), 1u);
  EXPECT_EQ(form->HandlerName(&form->btGo->OnClick), "btGoClick");
  EXPECT_EQ(Sorted(form->BoundHandlers()), Sorted(form->ClassType().MethodNames()));
}

TEST(HandlerTable, AnEventBoundAgainNamesOnlyItsNewHandler) {
  auto form = ui::CreateUnique<TfmBound>(&TestApplication());
  for (int i = 0; i < 3; ++i) {
    form->BindBothTo(&TfmBound::FormCreate);
    EXPECT_EQ(form->HandlerName(&form->btGo->OnClick), "FormCreate");
    // No event is bound to btGoClick any more.
    EXPECT_EQ(Sorted(form->BoundHandlers()), Sorted({"FormCreate", "FormClose"}));
    form->BindBothTo(&TfmBound::btGoClick);
    EXPECT_EQ(Sorted(form->BoundHandlers()), Sorted(form->ClassType().MethodNames()));
  }
  form->btAgain->OnClick(form->btAgain);
  EXPECT_EQ(form->clicks, (std::vector<TObject*>{form->btAgain}));
}

}  // namespace
}  // namespace ts::test
