// A form's life as the toolkit runs it: the loaded step after the most derived
// constructor, and OnDestroy with the owned components' notice before any
// destructor, whatever frees the form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/find_dialog.h"
#include "ui/forms.h"
#include "ui/timer.h"
#include "ui/treeview.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// A form that notes what it sees of itself at each step: its class, a member
// set last in its constructor, its trees' nodes, its find dialog and timer.
class TfmLife : public TForm {
  TS_CLASS_INFO()
 public:
  TfmLife(TComponent* owner, std::vector<std::string>& log, bool failCreate = false) : TForm(owner), log_(log) {
    pn = Make<TPanel>(this, "pn");
    pn->SetParent(this);
    tv = Make<TTreeView>(this, "tv");
    tv->SetParent(this);
    // Owned one floor down: the notice reaches it through the panel.
    tvNested = Make<TTreeView>(pn, "tvNested");
    tvNested->SetParent(pn);
    fd = Make<TFindDialog>(this, "fd");
    tm = Make<TTimer>(this, "tm");
    tm->SetInterval(60000);
    OnCreate = [this, failCreate](TObject*) {
      Note("OnCreate");
      if (failCreate) throw std::runtime_error("The form cannot start");
    };
    OnDestroy = [this](TObject*) { Note("OnDestroy"); };
    state_ = "whole";
  }
  ~TfmLife() override { Note("~TfmLife"); }

  TPanel* pn;
  TTreeView* tv;
  TTreeView* tvNested;
  TFindDialog* fd;
  TTimer* tm;

 private:
  void Note(const std::string& step) {
    log_.push_back(step + ": " + ClassName() + " " + state_ + ", nodes " + std::to_string(tv->Count()) + "+" +
                   std::to_string(tvNested->Count()) + ", find " + (fd->IsOpen() ? "open" : "closed") + ", timer " +
                   (tm->Enabled() ? "on" : "off"));
  }
  std::vector<std::string>& log_;
  std::string state_;
};

const TClassInfo& TfmLife::StaticClass() {
  static const TClassInfo info("TfmLife", &TForm::StaticClass());
  return info;
}

struct Ending {
  const char* name;
  // Makes the form with the owner it wants; frees it one way.
  std::function<TfmLife*(std::vector<std::string>&)> make;
  std::function<void(TfmLife*)> free;
};

TEST(FormLife, OnDestroyAndTheOwnedComponentsNoticeComeBeforeAnyDestructorHoweverTheFormIsFreed) {
  TestApplication();  // the screen object comes with it
  TComponent* owner = nullptr;
  TForm* ownerForm = nullptr;
  const Ending endings[] = {
      {"delete through a TComponent*", [](auto& log) { return Create<TfmLife>(&TestApplication(), log); },
       [](TfmLife* f) { delete static_cast<TComponent*>(f); }},
      {"a unique_ptr of its class", [](auto& log) { return Create<TfmLife>(nullptr, log); },
       [](TfmLife* f) { std::unique_ptr<TfmLife>{f}.reset(); }},
      {"its owner component is freed",
       [&](auto& log) {
         owner = new TComponent(nullptr);
         return Create<TfmLife>(owner, log);
       },
       [&](TfmLife*) { delete owner; }},
      {"its owner form is freed",
       [&](auto& log) {
         ownerForm = Create<TForm>(nullptr);
         return Create<TfmLife>(ownerForm, log);
       },
       [&](TfmLife*) { delete ownerForm; }},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    std::vector<std::string> log;
    const int forms = Screen->FormCount();
    TfmLife* f = e.make(log);
    f->Show();
    f->tv->AddChild(nullptr, "root");
    f->tvNested->AddChild(nullptr, "root");
    f->fd->Execute();
    ASSERT_TRUE(f->fd->IsOpen());
    const HWND dialog = f->fd->Handle();
    e.free(f);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "OnCreate: TfmLife whole, nodes 0+0, find closed, timer on",
                       "OnDestroy: TfmLife whole, nodes 1+1, find open, timer on",
                       "~TfmLife: TfmLife whole, nodes 0+0, find closed, timer off",
                   }));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Screen->FormCount(), forms);
  }
}

TEST(FormLife, AFormIsMadeOnlyByCreateAndOneWhoseOnCreateRaisesIsGoneWithoutOnDestroy) {
  TestApplication();
  const int forms = Screen->FormCount();
  const int owned = TestApplication().ComponentCount();
  try {
    TForm form(&TestApplication());
    ADD_FAILURE() << "a form on the stack was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "a form made without ui::Create");
  }
  EXPECT_THROW(delete new TForm(&TestApplication()), std::logic_error);
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(TestApplication().ComponentCount(), owned);

  std::vector<std::string> log;
  try {
    Create<TfmLife>(&TestApplication(), log, true);
    ADD_FAILURE() << "Create gave a form whose OnCreate raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The form cannot start");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"OnCreate: TfmLife whole, nodes 0+0, find closed, timer on",
                                           "~TfmLife: TfmLife whole, nodes 0+0, find closed, timer off"}));
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(TestApplication().ComponentCount(), owned);
  // The next form is made as ever.
  auto next = CreateUnique<TfmLife>(&TestApplication(), log);
  EXPECT_EQ(log.back(), "OnCreate: TfmLife whole, nodes 0+0, find closed, timer on");
}

}  // namespace
}  // namespace ts::test
