// The up-down control and the gauge with real windows under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "ui/comctrls.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

class UpDown : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 300, 200);
    edit = Make<TEdit>(form.get(), "edCount");
    edit->SetBounds(10, 10, 80, 21);
    edit->SetParent(form.get());
    ud = Make<TUpDown>(form.get(), "udCount");
    ud->SetParent(form.get());
    ud->SetAssociate(edit);
  }
  // Clicks the upper (up) or lower (down) arrow.
  void Click(bool up) {
    RECT r;
    GetClientRect(ud->Handle(), &r);
    const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    SendMessageA(ud->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(ud->Handle(), WM_LBUTTONUP, 0, at);
  }
  std::unique_ptr<TForm> form;
  TEdit* edit = nullptr;
  TUpDown* ud = nullptr;
};

TEST_F(UpDown, StepsStopOrWrapAtTheLimits) {
  struct Case {
    const char* name;
    int min, max, increment;
    bool wrap;
    int start;
    std::vector<int> steps;
    std::vector<int> positions;  // after each step
  } cases[] = {
      {"up to the top", 0, 10, 1, false, 8, {1, 1, 1, 1}, {9, 10, 10, 10}},
      {"down to the bottom", 0, 10, 1, false, 1, {-1, -1, -1}, {0, 0, 0}},
      {"increment stops at the end", 0, 10, 4, false, 0, {1, 1, 1, 1, -1}, {4, 8, 10, 10, 6}},
      {"wrap past the top", 0, 10, 2, true, 8, {1, 1, -1}, {10, 0, 10}},
      {"wrap past the bottom", -5, 5, 2, true, -4, {-1, -1, -1}, {5, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ud->SetMin(c.min);
    ud->SetMax(c.max);
    ud->SetIncrement(c.increment);
    ud->SetWrap(c.wrap);
    ud->SetPosition(c.start);
    EXPECT_EQ(edit->Text(), std::to_string(c.start));
    std::vector<int> seen;
    for (int s : c.steps) {
      ud->Step(s);
      seen.push_back(ud->Position());
      EXPECT_EQ(edit->Text(), std::to_string(ud->Position()));
    }
    EXPECT_EQ(seen, c.positions);
  }
}

TEST_F(UpDown, OnChangingComesBeforeTheMoveAndMayRefuseIt) {
  ud->SetMax(20);
  ud->SetPosition(5);
  std::vector<std::string> calls;
  bool refuse = false;
  ud->OnChanging = [&](TObject* sender, bool& allow, int next) {
    EXPECT_EQ(sender, ud);
    calls.push_back(std::to_string(ud->Position()) + "->" + std::to_string(next) + " shown " + edit->Text());
    if (refuse) allow = false;
  };
  ud->Step(1);
  Click(true);
  Click(false);
  PressKey(edit->Handle(), VK_UP);  // the arrow keys of the associate step too
  refuse = true;
  ud->Step(1);
  EXPECT_EQ(ud->Position(), 7);
  EXPECT_EQ(edit->Text(), "7");
  EXPECT_EQ(calls, (std::vector<std::string>{"5->6 shown 5", "6->7 shown 6", "7->6 shown 7", "6->7 shown 6",
                                             "7->8 shown 7"}));
  // No move at an end: nothing to ask.
  refuse = false;
  ud->SetPosition(20);
  calls.clear();
  ud->Step(1);
  EXPECT_TRUE(calls.empty());
  // A program's position is no step.
  ud->SetPosition(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(SendMessageA(ud->Handle(), UDM_GETPOS32, 0, 0), 3);
}

TEST_F(UpDown, ThePositionShowsWithDigitGroupsAndTypedNumbersCount) {
  const std::string sep(1, platform::SystemThousandSeparator());
  ud->SetMax(100000);
  ud->SetIncrement(1000);
  ud->SetPosition(12345);
  EXPECT_EQ(edit->Text(), "12" + sep + "345");
  ud->SetThousands(false);
  EXPECT_EQ(edit->Text(), "12345");
  ud->SetThousands(true);
  ud->SetPosition(-1);  // below Min
  EXPECT_EQ(ud->Position(), 0);
  // A number a person typed is where the next step starts.
  edit->SetText("");
  TypeKeys(edit->Handle(), "4" + sep + "000");
  ud->Step(1);
  EXPECT_EQ(ud->Position(), 5000);
  EXPECT_EQ(edit->Text(), "5" + sep + "000");
  edit->SetText("not a number");
  ud->Step(-1);
  EXPECT_EQ(ud->Position(), 4000);
  edit->SetText("999999");  // beyond Max
  ud->Step(-1);
  EXPECT_EQ(ud->Position(), 99000);
}

TEST_F(UpDown, PublishedPropertiesReachTheControl) {
  const TClassInfo& info = ud->ClassType();
  info.FindProperty("Min")->set(*ud, TPropValue{-10, {}, nullptr});
  info.FindProperty("Max")->set(*ud, TPropValue{10, {}, nullptr});
  info.FindProperty("Position")->set(*ud, TPropValue{-3, {}, nullptr});
  int lo = 0, hi = 0;
  SendMessageA(ud->Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(edit->Text(), "-3");
  EXPECT_EQ(info.FindProperty("Position")->get(*ud).ordinal, -3);
  for (const char* name : {"Increment", "Thousands", "Wrap"}) EXPECT_NE(info.FindProperty(name), nullptr) << name;
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(ud->Handle(), UDM_GETBUDDY, 0, 0)), edit->Handle());
}

// The gauge drawn into a bitmap as the window draws itself.
class GaugePicture {
 public:
  explicit GaugePicture(TGauge& g) {
    RECT r;
    GetClientRect(g.Handle(), &r);
    width = r.right;
    height = r.bottom;
    const HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    SendMessageA(g.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
  }
  ~GaugePicture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // The columns of row `y` in `color`.
  int Run(int y, COLORREF color) const {
    int n = 0;
    for (int x = 0; x < width; ++x) n += At(x, y) == color;
    return n;
  }
  int width = 0, height = 0;

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class Gauge : public testing::Test {
 protected:
  void SetUp() override {
    form = ui::CreateUnique<TForm>(&TestApplication());
    form->SetBounds(0, 0, 400, 200);
    gauge = Make<TGauge>(form.get(), "gaProgress");
    gauge->SetBounds(0, 0, 204, 24);  // 200 x 20 inside the edge
    gauge->SetParent(form.get());
  }
  std::unique_ptr<TForm> form;
  TGauge* gauge = nullptr;
};

TEST_F(Gauge, TheBarCoversTheDoneShareInForeColor) {
  const COLORREF bar = RGB(0, 128, 0);
  // Through the published property, as the inspector sets it.
  const TPropInfo* fore = gauge->ClassType().FindProperty("ForeColor");
  ASSERT_NE(fore, nullptr);
  fore->set(*gauge, TPropValue{bar, {}, nullptr});
  EXPECT_EQ(gauge->ForeColor(), bar);
  struct Case {
    int min, max, progress;
    int barColumns;  // of the 200 inside the edge
  } cases[] = {{0, 100, 0, 0}, {0, 100, 25, 50}, {0, 100, 100, 200}, {50, 150, 100, 100}, {0, 100, 140, 200},
               {-100, 100, -50, 50}, {0, 100, -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.progress);
    gauge->SetMinValue(c.min);
    gauge->SetMaxValue(c.max);
    gauge->SetProgress(c.progress);
    GaugePicture p(*gauge);
    // A row above the centred text: bar, then background.
    EXPECT_EQ(p.Run(3, bar), c.barColumns);
    EXPECT_EQ(p.At(2, 3), c.barColumns > 0 ? bar : GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(p.At(201, 3), c.barColumns < 200 ? GetSysColor(COLOR_WINDOW) : bar);
    EXPECT_EQ(p.At(0, 0), GetSysColor(COLOR_BTNSHADOW));  // the sunken edge
  }
  EXPECT_EQ(gauge->Progress(), 0);  // clamped to MinValue
}

// Pixels of columns [from, to) inside the edge that are dark (the font's
// black) or light (the background's white over the blue bar).
int Dark(const GaugePicture& p, int from, int to) {
  int n = 0;
  for (int y = 2; y < p.height - 2; ++y)
    for (int x = from; x < to; ++x) {
      const COLORREF c = p.At(x, y);
      n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
    }
  return n;
}

int Light(const GaugePicture& p, int from, int to) {
  int n = 0;
  for (int y = 2; y < p.height - 2; ++y)
    for (int x = from; x < to; ++x) {
      const COLORREF c = p.At(x, y);
      n += GetRValue(c) > 128 && GetGValue(c) > 128;
    }
  return n;
}

TEST_F(Gauge, ThePercentageIsWrittenInTheMiddle) {
  gauge->SetForeColor(RGB(0, 0, 255));
  gauge->Font().SetColor(RGB(0, 0, 0));
  gauge->SetProgress(0);
  GaugePicture none(*gauge);
  // Dark text over the white background in the middle only.
  EXPECT_GT(Dark(none, 80, 124), 4);
  EXPECT_EQ(Dark(none, 2, 70) + Dark(none, 134, 202), 0);
  gauge->SetProgress(100);
  GaugePicture all(*gauge);
  // Over the bar the text takes the background's colour.
  EXPECT_EQ(Dark(all, 2, 202), 0);
  EXPECT_GT(Light(all, 80, 124), 4);
  EXPECT_EQ(Light(all, 2, 60) + Light(all, 144, 202), 0);
  // "100%" is wider than "0%".
  EXPECT_GT(Light(all, 2, 202), Dark(none, 2, 202));
  // Half done: the text's left part over the bar, its right part over the
  // background.
  gauge->SetProgress(50);
  GaugePicture half(*gauge);
  EXPECT_GT(Light(half, 2, 102), 0);
  EXPECT_GT(Dark(half, 102, 202), 0);
  EXPECT_EQ(Dark(half, 2, 102), 0);
}

TEST(ComCtrlsLifetime, OpenedAndClosedManyTimesLeavesNothing) {
  EXPECT_TRUE(LeavesNothing(
      [] {
        auto form = ui::CreateUnique<TForm>(&TestApplication());
        form->SetBounds(0, 0, 300, 200);
        auto* edit = Make<TEdit>(form.get(), "ed");
        edit->SetParent(form.get());
        auto* ud = Make<TUpDown>(form.get(), "ud");
        ud->SetParent(form.get());
        ud->SetAssociate(edit);
        ud->OnChanging = [](TObject*, bool&, int) {};
        ud->Step(1);
        auto* gauge = Make<TGauge>(form.get(), "ga");
        gauge->SetParent(form.get());
        gauge->SetProgress(40);
        GaugePicture picture(*gauge);
        PumpMessages();
      },
      200));
}

}  // namespace
}  // namespace ts::test
