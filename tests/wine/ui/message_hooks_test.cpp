// The hooks through which the find dialog, the menus and the screen join the
// toolkit's message loop and window procedure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/message_hooks.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

// A shown form, a registered message of the test's own that the form's
// window counts, and the filters' log.
struct HookedForm {
  std::unique_ptr<TForm> form = ui::CreateUnique<TForm>(&TestApplication());
  UINT msg = RegisterWindowMessageA("TsMessageHooksTest");
  int dispatched = 0;
  std::vector<std::string> asked;
  HookedForm() {
    form->Show();
    SetRegisteredMessageHandler(msg, [this](HWND h, WPARAM wp, LPARAM) -> LRESULT {
      if (h == form->Handle()) ++dispatched;
      return static_cast<LRESULT>(wp) + 1;
    });
  }
  ~HookedForm() { SetRegisteredMessageHandler(msg, nullptr); }
  int AddFilter(std::string name, bool take) {
    return AddMessageFilter([this, name, take](MSG& m) {
      if (m.message != msg) return false;
      asked.push_back(name);
      return take;
    });
  }
  void Post() {
    ASSERT_TRUE(PostMessageA(form->Handle(), msg, 0, 0));
    TestApplication().ProcessMessages();
  }
};

TEST(MessageHooks, FiltersAreAskedInOrderBeforeTheWindowGetsTheMessage) {
  HookedForm f;
  const int passes = f.AddFilter("passes", false);
  f.Post();
  EXPECT_EQ(f.asked, std::vector<std::string>{"passes"});
  EXPECT_EQ(f.dispatched, 1) << "a filter that answers false leaves the message to its window";

  const int takes = f.AddFilter("takes", true);
  const int after = f.AddFilter("after", true);
  f.asked.clear();
  f.Post();
  EXPECT_EQ(f.asked, (std::vector<std::string>{"passes", "takes"})) << "asking stops at the filter that took it";
  EXPECT_EQ(f.dispatched, 1) << "a message a filter took never reaches its window";

  RemoveMessageFilter(takes);
  f.asked.clear();
  f.Post();
  EXPECT_EQ(f.asked, (std::vector<std::string>{"passes", "after"}));
  RemoveMessageFilter(passes);
  RemoveMessageFilter(after);
  f.asked.clear();
  f.Post();
  EXPECT_TRUE(f.asked.empty());
  EXPECT_EQ(f.dispatched, 2);
}

TEST(MessageHooks, RegisteredMessageReachesItsHandlerThroughAnyToolkitWindow) {
  HookedForm f;
  auto* edit = new TEdit(f.form.get());
  edit->SetParent(f.form.get());
  // A subclassed common control and the toolkit's own window class alike.
  EXPECT_EQ(SendMessageA(f.form->Handle(), f.msg, 41, 0), 42);
  EXPECT_EQ(SendMessageA(edit->Handle(), f.msg, 6, 0), 7);
  EXPECT_EQ(f.dispatched, 1);
  SetRegisteredMessageHandler(f.msg, nullptr);
  EXPECT_EQ(SendMessageA(f.form->Handle(), f.msg, 41, 0), 0) << "no handler: the window's default answer";
}

TEST(MessageHooks, MenuItemsAreMeasuredAndDrawnByTheirOwnPainter) {
  HookedForm f;
  auto* menu = new TPopupMenu(f.form.get());
  TMenuItem* item = NewItem(f.form.get(), "miWide", "A rather wide caption of a menu item", menu->Items());
  // A painter of the test's own answers for its own items only.
  int mine = 0;
  const int painter = AddMenuItemPainter(
      {[&](MEASUREITEMSTRUCT& mi) { return mi.itemData == 7 && (mi.itemWidth = 5, ++mine); },
       [&](const DRAWITEMSTRUCT& di) { return di.itemData == 7 && ++mine; }});

  MEASUREITEMSTRUCT mi{};
  mi.CtlType = ODT_MENU;
  mi.itemData = reinterpret_cast<ULONG_PTR>(item);
  EXPECT_EQ(SendMessageA(f.form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi)), TRUE);
  EXPECT_GT(mi.itemWidth, 100u) << "the toolkit's menu measured its item by its caption";
  EXPECT_GE(mi.itemHeight, 22u);
  EXPECT_EQ(mine, 0);

  mi = {};
  mi.CtlType = ODT_MENU;
  mi.itemData = 7;
  EXPECT_EQ(SendMessageA(f.form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi)), TRUE);
  EXPECT_EQ(mi.itemWidth, 5u);
  DRAWITEMSTRUCT di{};
  di.CtlType = ODT_MENU;
  di.itemData = 7;
  EXPECT_EQ(SendMessageA(f.form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di)), TRUE);
  EXPECT_EQ(mine, 2);

  RemoveMenuItemPainter(painter);
  mi.itemWidth = 0;
  SendMessageA(f.form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
  EXPECT_EQ(mi.itemWidth, 0u) << "a removed painter is not asked";
  EXPECT_EQ(mine, 2);
}

TEST(MessageHooks, ScreenCursorOverridesEveryWindowsOwnWhileSet) {
  HookedForm f;
  auto* edit = new TEdit(f.form.get());
  edit->SetParent(f.form.get());
  const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  const auto setCursor = [&] {
    SetCursor(nullptr);
    SendMessageA(edit->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(edit->Handle()), MAKELPARAM(HTCLIENT, 0));
    return GetCursor();
  };
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(CursorOverride(), wait);
  EXPECT_EQ(setCursor(), wait);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(CursorOverride(), nullptr);
  EXPECT_NE(setCursor(), wait) << "the edit shows its own cursor again";
}

}  // namespace
}  // namespace ts::test
