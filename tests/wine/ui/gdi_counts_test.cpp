// The toolkit's GDI and USER objects are counted by kind while they live and
// given back when their owner goes: Wine answers 0 to the system's own GDI
// and USER counts, so these counts are what the leak tests see there.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/picture.h"
#include "ui/text_measure.h"
#include "ui/timer.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using platform::HandleKind;

// Ends the popup menu of the window it subclasses once the menu waits for
// the person, after calling `live` while the menu shows.
LRESULT CALLBACK EndMenuWhenIdle(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_ENTERIDLE && wp == MSGF_MENU) {
    (*reinterpret_cast<const std::function<void()>*>(data))();
    EndMenu();
  }
  return DefSubclassProc(h, msg, wp, lp);
}

// Should the menu never go idle, the test fails instead of waiting for a
// person.
void CALLBACK EndMenuLate(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// One kind of object as the toolkit makes it: `make` makes one, calls
// `live` while it lives, and frees it.
struct KindCase {
  HandleKind kind;
  const char* what;
  std::function<void(TForm& form, const std::function<void()>& live)> make;
};

const KindCase kCases[] = {
    {HandleKind::Gdi, "a font's handle",
     [](TForm&, const std::function<void()>& live) {
       TFont font;
       font.SetSize(13);
       ASSERT_NE(font.Handle(), nullptr);
       live();
     }},
    {HandleKind::Icon, "an icon picture's copy of a system icon",
     [](TForm&, const std::function<void()>& live) {
       TIcon icon;
       icon.SetHandle(LoadIconA(nullptr, IDI_APPLICATION));  // shared: not counted
       ASSERT_FALSE(icon.Empty());
       live();
     }},
    {HandleKind::MemoryDc, "the grid's context while it paints",
     [](TForm& form, const std::function<void()>& live) {
       std::unique_ptr<TStringGrid> grid(Make<TStringGrid>(&form, "sg"));
       grid->SetBounds(0, 0, 200, 100);
       grid->SetParent(&form);
       grid->OnDrawCell = [&](TObject*, int, int, RECT, TGridDrawState) { live(); };
       InvalidateRect(grid->Handle(), nullptr, FALSE);
       SendMessageA(grid->Handle(), WM_PAINT, 0, 0);
     }},
    {HandleKind::WindowDc, "a text measure's screen context",
     [](TForm&, const std::function<void()>& live) {
       TFont font;
       const TTextMeasure measure(font);
       ASSERT_GT(measure.Width("Taskscope"), 0);
       live();
     }},
    {HandleKind::Menu, "a popup menu with a submenu while it shows",
     [](TForm& form, const std::function<void()>& live) {
       std::unique_ptr<TPopupMenu> pm(Make<TPopupMenu>(&form, "pm"));
       TMenuItem* sub = NewItem(pm.get(), "miSub", "Sub", pm->Items());
       NewItem(pm.get(), "miInner", "Inner", sub);
       NewItem(pm.get(), "miPlain", "Plain", pm->Items());
       ASSERT_TRUE(SetWindowSubclass(form.Handle(), EndMenuWhenIdle, 1, reinterpret_cast<DWORD_PTR>(&live)));
       const UINT_PTR late = SetTimer(nullptr, 0, ScaledMs(10000), EndMenuLate);
       pm->Popup(60, 60, &form);
       KillTimer(nullptr, late);
       RemoveWindowSubclass(form.Handle(), EndMenuWhenIdle, 1);
     }},
    {HandleKind::ImageList, "an image list",
     [](TForm&, const std::function<void()>& live) {
       TImageList images(nullptr, 16);
       ASSERT_NE(images.Handle(), nullptr);
       live();
     }},
    {HandleKind::Timer, "an enabled timer with a handler",
     [](TForm&, const std::function<void()>& live) {
       TTimer timer(nullptr);
       timer.OnTimer = [](TObject*) {};
       timer.SetEnabled(true);
       live();
     }},
};

TEST(GdiCounts, EachKindIsCountedWhileItLivesAndGivenBackWhenItsOwnerGoes) {
  auto form = ui::CreateUnique<TForm>(&TestApplication());
  form->SetBounds(40, 40, 300, 200);
  form->Show();
  PumpMessages();
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Once first: what the toolkit makes once for good (the menu's fonts)
    // is made before counting.
    c.make(*form, [] {});
    PumpMessages();
    const LiveCounts before = CurrentLiveCounts();
    const long base = platform::LiveHandles(c.kind);
    std::vector<long> seen;
    c.make(*form, [&] { seen.push_back(platform::LiveHandles(c.kind)); });
    PumpMessages();
    ASSERT_FALSE(seen.empty()) << "never made";
    EXPECT_EQ(seen.front(), base + 1) << KindName(c.kind);
    EXPECT_EQ(CurrentLiveCounts(), before);
  }
}

void CALLBACK NoTick(HWND, UINT, UINT_PTR, DWORD) {}

// A cycle that leaves an owner of any kind alive fails the leak check, which
// names the kind with its counts.
TEST(GdiCounts, LeavesNothingNamesTheKindACycleLeaves) {
  struct LeakCase {
    HandleKind kind;
    std::function<std::shared_ptr<void>()> make;
  };
  using namespace platform;
  const LeakCase cases[] = {
      {HandleKind::Gdi, [] { return std::make_shared<UniqueGdiObject>(CreateSolidBrush(RGB(1, 2, 3))); }},
      {HandleKind::Icon, [] { return std::make_shared<UniqueIcon>(CopyIcon(LoadIconA(nullptr, IDI_APPLICATION))); }},
      {HandleKind::MemoryDc, [] { return std::make_shared<UniqueMemoryDc>(CreateCompatibleDC(nullptr)); }},
      {HandleKind::WindowDc, [] { return std::make_shared<UniqueWindowDc>(platform::GetDC(nullptr)); }},
      {HandleKind::Menu, [] { return std::make_shared<UniqueMenu>(CreatePopupMenu()); }},
      {HandleKind::ImageList,
       [] { return std::make_shared<UniqueImageList>(ImageList_Create(16, 16, ILC_COLOR32, 1, 1)); }},
      {HandleKind::Timer, [] { return std::make_shared<UniqueTimer>(SetTimer(nullptr, 0, 1000000, NoTick)); }},
  };
  for (const LeakCase& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    const LiveCounts before = CurrentLiveCounts();
    const long base = LiveHandles(c.kind);
    std::vector<std::shared_ptr<void>> kept;
    const testing::AssertionResult result = LeavesNothing([&] { kept.push_back(c.make()); }, 3);
    EXPECT_FALSE(result);
    // The first cycle settles; the next ones each leave one more.
    const std::string moved = std::string(KindName(c.kind)) + " " + std::to_string(base + 1) + " -> " +
                              std::to_string(base + static_cast<long>(kept.size()));
    EXPECT_NE(std::string(result.message()).find(moved), std::string::npos) << result.message();
    kept.clear();
    EXPECT_EQ(CurrentLiveCounts(), before);
  }
}

}  // namespace
}  // namespace ts::test
