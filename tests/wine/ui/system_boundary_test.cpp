// Exceptions where the system calls the toolkit: every one reaches the
// application's error box, whatever its type, and none goes back into the
// system (the program carries on).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ui/forms.h"
#include "ui/system_boundary.h"
#include "ui/timer.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

struct NotAnStdException {
  int code;
};

struct Thrown {
  const char* name;
  std::function<void()> raise;
  const char* boxText;
};

const Thrown kThrown[] = {
    {"std::runtime_error", [] { throw std::runtime_error("Something failed"); }, "Something failed."},
    {"a type the toolkit does not know", [] { throw NotAnStdException{7}; }, "Unknown error."},
    {"an int", [] { throw 42; }, "Unknown error."},
};

// Runs `raise` from inside one kind of system callback; true once the
// callback ran.
struct Boundary {
  const char* name;
  std::function<bool(TForm&, const std::function<void()>&)> run;
};

const Boundary kBoundaries[] = {
    {"window procedure",
     [](TForm& form, const std::function<void()>& raise) {
       auto* b = Make<TButton>(&form, "btFail");
       b->SetParent(&form);
       b->OnClick = [raise](TObject*) { raise(); };
       // The click comes through the window procedure, as from a person.
       SendMessageA(b->Handle(), BM_CLICK, 0, 0);
       return true;
     }},
    {"timer callback",
     [](TForm& form, const std::function<void()>& raise) {
       auto* t = Make<TTimer>(&form, "tmFail");
       bool ran = false;
       t->OnTimer = [t, &ran, raise](TObject*) {
         t->SetEnabled(false);
         ran = true;
         raise();
       };
       t->SetInterval(10);
       t->SetEnabled(true);
       return WaitFor([&] { return ran; }, 5000);
     }},
};

TEST(SystemBoundary, EveryExceptionFromEveryCallbackReachesTheErrorBox) {
  for (const Boundary& where : kBoundaries) {
    for (const Thrown& what : kThrown) {
      SCOPED_TRACE(std::string(what.name) + " from the " + where.name);
      auto form = ui::CreateUnique<TForm>(&TestApplication());
      ScriptedResponder responder;
      responder.ExpectMessageBox();
      ASSERT_TRUE(where.run(*form, what.raise));
      ASSERT_EQ(responder.Boxes().size(), 1u);
      EXPECT_EQ(responder.Boxes()[0].text, what.boxText);
      EXPECT_EQ(responder.Boxes()[0].caption, "Taskscope");
      EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
      // The program goes on: the window still answers.
      EXPECT_TRUE(IsWindow(form->Handle()));
      PumpMessages();
    }
  }
}

TEST(SystemBoundary, TheSystemGetsTheFallbackAnswer) {
  ScriptedResponder responder;
  responder.ExpectMessageBox();
  EXPECT_EQ(CallFromSystem(-5, []() -> int { throw NotAnStdException{1}; }), -5);
  EXPECT_EQ(CallFromSystem(-5, [] { return 3; }), 3);
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "Unknown error.");
}

TEST(SystemBoundary, AnErrorBoxThatFailsStopsAtTheBoundary) {
  ScriptedResponder responder;
  responder.ExpectMessageBox([](const AskedBox&) -> int { throw std::runtime_error("the box failed"); });
  EXPECT_EQ(CallFromSystem(1, []() -> int { throw std::runtime_error("first"); }), 1);
  ASSERT_EQ(responder.Boxes().size(), 1u);
  EXPECT_EQ(responder.Boxes()[0].text, "first.");
}

}  // namespace
}  // namespace ts::test
