// The viewer's search over the fixture target under Wine: the hits of each
// variant, "Rewrite ?", Stop and closing the progress window, how fast a
// click is answered, the priorities after every search, the target ending
// during a search, "Time is: ".
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/address_width.h"
#include "base/ansi_case.h"
#include "base/convert.h"
#include "base/hex_text.h"
#include "base/stop_search.h"
#include "memory/UDump.h"
#include "memory/watch_rows.h"
#include "platform/locale.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "search/UProgress.h"
#include "search/USearch.h"
#include "search/search_results.h"
#include "wine/support/fixture_process.h"
#include "wine/support/keyboard.h"
#include "wine/support/live_handles.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/typing.h"
#include "wine/support/viewer_on_fixture.h"
#include "wine/support/wait.h"
#include "wine/memory/grid_keys.h"
#include "wine/memory/sent_message_hook.h"
#include "wine/memory/watch_row.h"

namespace ts::test {
namespace {

using memory::TfmDumpMem;
using namespace ts::fixture;

std::string HexAddress(uint64_t v) { return IntToHex(v, kEditionAddress.digits); }

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The end of the user address space (the system's highest application
// address, plus one).
uint64_t UserSpaceEnd() {
  SYSTEM_INFO si;
  GetSystemInfo(&si);
  return reinterpret_cast<uintptr_t>(si.lpMaximumApplicationAddress) + 1;
}

// A click as the mouse gives it, posted: it waits in the queue until the
// search lets messages through.
void PostClick(ui::TWinControl& button) { PostMessageA(button.Handle(), BM_CLICK, 0, 0); }

bool ProgressShown() { return search::fmProgress->HandleAllocated() && IsWindowVisible(search::fmProgress->Handle()); }

class ViewerSearch : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.ok()) << target.error();
    fm = ShowViewerOn(target);
  }
  void TearDown() override {
    if (ProgressShown()) search::fmProgress->Close();
    fm.reset();
    PumpMessages();
  }

  uint64_t Plant(size_t offset) const { return target.plant_block_address() + offset; }

  // A search of the planted block alone.
  SearchOptions BlockSearch(SearchVariant variant, const std::string& value, bool isString = true) const {
    SearchOptions o;
    o.variant = variant;
    o.request.StartAddress = target.plant_block_address();
    o.request.FinishAddress = target.plant_block_address() + kPlantSize;
    o.request.Value = value;
    o.request.IsString = isString;
    o.request.CaseSensitive = true;
    return o;
  }

  std::vector<std::string> RowAddresses() const {
    std::vector<std::string> rows;
    for (int i = 0; i < fm->LV->Count(); ++i) rows.push_back(WatchRow(*fm, i).Caption());
    return rows;
  }
  bool ViewerEnabled() const { return IsWindowEnabled(fm->Handle()) != FALSE; }

  FixtureProcess target;
  std::unique_ptr<TfmDumpMem> fm;
};

// ---- hits ------------------------------------------------------------------------------------

struct VariantCase {
  const char* name;
  SearchVariant variant;
  bool details;
};

class SearchHits : public ViewerSearch, public testing::WithParamInterface<VariantCase> {};

enum class DllNeedle { None, Text, Bytes };

struct ValueCase {
  const char* name;
  const EncodedNeedle* needle;
  bool isString, caseSensitive;
  std::vector<size_t> planted;  // offsets in the planted block (outside modules)
  DllNeedle dll;                // in the fixture DLL's data (a module)
};

std::string HexDigits(const std::string& bytes) {
  std::string hex;
  for (unsigned char b : bytes) hex += IntToHex(b, 2);
  return hex;
}

TEST_P(SearchHits, FindExactlyThePlantedNeedlesInEachModuleMode) {
  const VariantCase& v = GetParam();
  const ValueCase values[] = {
      {"text, char case", &kNeedleText, true, true, {kNeedleTextOffset}, DllNeedle::Text},
      {"text, other case", &kNeedleTextUpper, true, true, {kNeedleTextUpperOffset}, DllNeedle::None},
      {"text, any case",
       &kNeedleTextMixed,
       true,
       false,
       {kNeedleTextOffset, kNeedleTextUpperOffset, kNeedleTextMixedOffset},
       DllNeedle::Text},
      {"hex", &kNeedleBytes, false, true, {kNeedleBytesOffset}, DllNeedle::Bytes},
      // The last bytes of one page and the first of the next.
      {"across a page boundary", &kNeedleSpan, true, true, {kNeedleSpanOffset}, DllNeedle::None},
  };
  const int modes[] = {kAllMemory, kOnlyModules, kWithoutModules};
  for (const ValueCase& c : values) {
    for (const int mode : modes) {
      SCOPED_TRACE(std::string(v.name) + ", " + c.name + ", mode " + std::to_string(mode));
      const std::string needle = NeedleText(*c.needle);
      SearchOptions o;
      o.variant = v.variant;
      o.request.StartAddress = 0;
      o.request.FinishAddress = UserSpaceEnd();
      o.request.Value = c.isString ? needle : HexDigits(needle);
      o.request.IsString = c.isString;
      o.request.CaseSensitive = c.caseSensitive;
      o.request.ShowDetails = v.details;
      o.request.ModuleMode = mode;
      const std::string reported =
          !c.isString ? o.request.Value : c.caseSensitive ? needle : UpperName(needle, SystemUpper());

      // In walk order: the planted block lies below the fixture DLL.
      std::vector<uint64_t> want;
      if (mode != kOnlyModules)
        for (size_t offset : c.planted) want.push_back(Plant(offset));
      if (mode != kWithoutModules && c.dll == DllNeedle::Text) want.push_back(target.dll_text_needle());
      if (mode != kWithoutModules && c.dll == DllNeedle::Bytes) want.push_back(target.dll_bytes_needle());
      std::vector<std::string> wantText;
      for (uint64_t a : want) wantText.push_back(HexAddress(a));

      fm->miRemoveAllClick(nullptr);
      fm->btClearMemClick(nullptr);
      ScriptedResponder answers;
      if (v.variant == SearchVariant::SuperFast && !want.empty())
        answers.ExpectMessageBox([&](const AskedBox& box) {
          EXPECT_EQ(box.text, FoundQuestionText(want.size()));
          return IDNO;
        });
      fm->RunSearch(o);

      EXPECT_TRUE(ViewerEnabled());
      if (v.variant == SearchVariant::SuperFast) {
        EXPECT_EQ(fm->LV->Count(), 0);
        std::vector<std::string> found;
        for (size_t i = 0; i < fm->FFound.Count(); ++i) {
          const TInfoSearch r = fm->FFound.At(i);
          found.push_back(HexAddress(r.Address));
          EXPECT_EQ(r.Value, reported);
          EXPECT_EQ(r.IsHex, c.isString ? 0 : 1);
        }
        EXPECT_EQ(found, wantText);
        EXPECT_EQ(fm->btClearMem->Caption(), std::to_string(want.size()));
        EXPECT_FALSE(ProgressShown());
      } else {
        EXPECT_EQ(RowAddresses(), wantText);
        for (int i = 0; i < fm->LV->Count(); ++i) {
          EXPECT_EQ(WatchRow(*fm, i).SubItem(kWatchType - 1), WatchTypeText(c.isString));
          EXPECT_EQ(WatchRow(*fm, i).SubItem(kWatchOldValue - 1), reported);
          EXPECT_EQ(WatchRow(*fm, i).SubItem(kWatchNewValue - 1), "");
        }
        EXPECT_EQ(fm->lbCount->Caption(), CountText(want.size()));
        // The window stays, full, offering "Close".
        EXPECT_TRUE(ProgressShown());
        EXPECT_EQ(search::fmProgress->gag->Progress(), 100);
        EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachVariant, SearchHits,
                         testing::Values(VariantCase{"Plain", SearchVariant::Plain, true},
                                         VariantCase{"Optimizing", SearchVariant::Optimized, false},
                                         VariantCase{"SuperFast", SearchVariant::SuperFast, false}),
                         [](const testing::TestParamInfo<VariantCase>& i) { return std::string(i.param.name); });

// ---- the watch list ---------------------------------------------------------------------------

TEST_F(ViewerSearch, AHitAlreadyListedAsksRewriteAndTheAnswerDecides) {
  struct Case {
    int answer;
    std::vector<std::string> oldValues;  // the rows afterwards
  };
  const std::string needle = NeedleText(kNeedleText);
  const Case cases[] = {{IDYES, {needle}}, {IDNO, {"listed before", needle}}};
  const std::string address = HexAddress(Plant(kNeedleTextOffset));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fm->miRemoveAllClick(nullptr);
    fm->AddWatch(Plant(kNeedleTextOffset), false, "listed before", "");
    ScriptedResponder answers;
    answers.ExpectMessageBox([&](const AskedBox& box) {
      EXPECT_EQ(box.text, RewriteQuestion(address));
      return c.answer;
    });
    fm->RunSearch(BlockSearch(SearchVariant::Plain, needle));
    ASSERT_EQ(fm->LV->Count(), static_cast<int>(c.oldValues.size()));
    for (int i = 0; i < fm->LV->Count(); ++i) {
      EXPECT_EQ(WatchRow(*fm, i).Caption(), address);
      EXPECT_EQ(WatchRow(*fm, i).SubItem(kWatchOldValue - 1), c.oldValues[i]);
    }
    EXPECT_EQ(answers.Boxes().size(), 1u);
  }
}

// ---- Stop, closing, answering the interface --------------------------------------------------

// The zero bytes of the planted block, as the target holds them now.
std::vector<std::string> ZeroAddresses(const FixtureProcess& target) {
  std::string block(kPlantSize, '\0');
  EXPECT_TRUE(platform::ReadProcessMemory(target.handle(), target.plant_block_address(), block.data(), kPlantSize));
  std::vector<std::string> zeros;
  for (size_t i = 0; i < block.size(); ++i)
    if (block[i] == 0) zeros.push_back(HexAddress(target.plant_block_address() + i));
  return zeros;
}

// Runs `interrupt` (which posts what a person does) inside a search of the
// viewer once its first hit is listed: the list is painted at once then.
// The search is then held there for 100 ms, past any interval of its message
// gate that answers a click within 100 ms, so that it takes what was posted
// at its next look at the queue, a few candidates later, however fast it
// would have ended otherwise.
std::unique_ptr<OnSentMessage> AtTheFirstListedHit(TfmDumpMem& viewer, std::function<void()> interrupt) {
  return std::make_unique<OnSentMessage>(
      [&viewer](const CWPSTRUCT& m) {
        return m.message == WM_PAINT && m.hwnd == viewer.LV->Handle() && viewer.LV->Count() > 0 &&
               !IsWindowEnabled(viewer.Handle());
      },
      [interrupt = std::move(interrupt)] {
        interrupt();
        Sleep(100);
      });
}

TEST_F(ViewerSearch, StopOrClosingDuringAPlainSearchKeepsTheRowsSoFar) {
  struct Case {
    const char* name;
    std::function<void()> interrupt;
    bool windowStays;
  };
  const Case cases[] = {
      {"Stop", [] { PostClick(*search::fmProgress->btStop); }, true},
      {"close box", [] { PostMessageA(search::fmProgress->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
  };
  const std::vector<std::string> zeros = ZeroAddresses(target);
  ASSERT_GT(zeros.size(), 4000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fm->miRemoveAllClick(nullptr);
    const std::unique_ptr<OnSentMessage> posted = AtTheFirstListedHit(*fm, c.interrupt);
    SearchOptions o = BlockSearch(SearchVariant::Plain, "00", false);
    o.request.ShowDetails = true;
    fm->RunSearch(o);
    ASSERT_TRUE(posted->done());
    // The rows so far stay: the first zero bytes of the block, in order.
    const std::vector<std::string> rows = RowAddresses();
    ASSERT_GE(rows.size(), 1u);
    EXPECT_LT(rows.size(), zeros.size());
    EXPECT_EQ(rows, std::vector<std::string>(zeros.begin(), zeros.begin() + rows.size()));
    EXPECT_EQ(fm->lbCount->Caption(), CountText(rows.size()));
    EXPECT_TRUE(ViewerEnabled());
    EXPECT_EQ(ProgressShown(), c.windowStays);
    EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
    if (c.windowStays) {
      // "Close" closes.
      search::fmProgress->btStop->Click();
      EXPECT_FALSE(ProgressShown());
    }
  }
}

// Calls the std::function<void(WPARAM)> in its user data at each WM_APP (a
// named CALLBACK: a lambda is not one in the 32-bit edition).
LRESULT CALLBACK SinkWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) {
    auto* sink = reinterpret_cast<std::function<void(WPARAM)>*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    (*sink)(wp);
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

TEST_F(ViewerSearch, AClickDuringAPlainSearchOfTheWholeUserSpaceIsAnsweredWithin100Ms) {
  // While the search runs, another thread posts a message to a window of
  // ours every 10 ms, as input comes from outside the loop; the handler
  // notes how long each waited. Then a click on Stop, timed the same way.
  constexpr int kPosts = 5;
  std::array<std::atomic<double>, kPosts + 1> postedAt{};
  std::vector<double> waits;
  WNDCLASSA wc{};
  wc.lpfnWndProc = SinkWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TsSearchClickSink";
  RegisterClassA(&wc);
  const HWND sink = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(sink, nullptr);
  double stopAnswered = -1;
  std::function<void(WPARAM)> answered = [&](WPARAM i) {
    waits.push_back(NowMs() - postedAt[i]);
    if (i != 0) return;
    // The Stop button's own handler, as the search set it up, timed.
    ui::TNotifyEvent own = search::fmProgress->btStop->OnClick;
    search::fmProgress->btStop->OnClick = [&, own](ui::TObject* s) {
      stopAnswered = NowMs() - postedAt[kPosts];
      own(s);
    };
  };
  SetWindowLongPtrA(sink, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answered));

  const HWND viewer = fm->Handle();
  const HWND stopButton = search::fmProgress->btStop->Handle();
  std::atomic<bool> over{false};
  std::atomic<int> posted{0};
  std::thread poster([&] {
    // From the search's start (the viewer disabled) to its end.
    while (!over && IsWindowEnabled(viewer)) Sleep(1);
    for (int i = 0; i <= kPosts && !over; ++i) {
      Sleep(10);
      if (IsWindowEnabled(viewer)) break;
      postedAt[i] = NowMs();
      if (i < kPosts)
        PostMessageA(sink, WM_APP, static_cast<WPARAM>(i), 0);
      else
        PostMessageA(stopButton, BM_CLICK, 0, 0);
      posted = i + 1;
    }
  });
  SearchOptions o;
  o.variant = SearchVariant::Plain;
  o.request.StartAddress = 0;
  o.request.FinishAddress = UserSpaceEnd();
  // A zero byte first: a candidate at every zero byte keeps the scan busy.
  o.request.Value = "00" + HexDigits(NeedleText(kNeedleText));
  o.request.IsString = false;
  o.request.ShowDetails = true;
  const double start = NowMs();
  fm->RunSearch(o);
  const double took = NowMs() - start;
  over = true;
  poster.join();
  // What waits after the search is not answered in it (the search's end
  // has bound Stop to closing the window again).
  const size_t answeredDuring = waits.size();
  const double stopDuring = stopAnswered;
  PumpMessages();
  DestroyWindow(sink);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
  ASSERT_EQ(posted, kPosts + 1) << "the search ended after " << took << " ms";
  ASSERT_EQ(answeredDuring, static_cast<size_t>(kPosts));
  // The bound, scaled for a slow machine.
  const double bound = ScaledMs(100);
  for (double w : waits) EXPECT_LT(w, bound);
  EXPECT_GE(stopDuring, 0.0) << "Stop was not answered during the search";
  EXPECT_LT(stopDuring, bound);
  EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
}

// ---- priorities -------------------------------------------------------------------------------

TEST_F(ViewerSearch, EverySearchRunsAtTheChosenPrioritiesAndEndsAtNormal) {
  struct Case {
    const char* name;
    SearchVariant variant;
    std::string value;
    bool isString;
    bool listed;      // the hit's address is listed: "Rewrite ?" comes during the search
    bool stop;        // Stop pressed during the search
    bool gone;        // the target has ended
    std::string box;  // the message the search shows, if any
    bool sampled;     // the priorities are seen during the search
  };
  const std::string needle = NeedleText(kNeedleText);
  const std::string notHex = "3G";
  const std::string rewrite = RewriteQuestion(HexAddress(Plant(kNeedleTextOffset)));
  const Case cases[] = {
      {"plain, found", SearchVariant::Plain, needle, true, true, false, false, rewrite, true},
      {"plain, stopped", SearchVariant::Plain, "00", false, false, true, false, "", true},
      {"optimizing, found", SearchVariant::Optimized, needle, true, true, false, false, rewrite, true},
      {"super fast, found", SearchVariant::SuperFast, needle, true, false, false, false, FoundQuestionText(1), true},
      {"hex value not hex digits", SearchVariant::Plain, notHex, false, false, false, false,
       InvalidIntegerText(notHex) + ".", false},
      {"super fast, hex value not hex digits", SearchVariant::SuperFast, notHex, false, false, false, false,
       InvalidIntegerText(notHex) + ".", false},
      {"process closed", SearchVariant::Optimized, needle, true, false, false, true, "Process closed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gone) target.Stop();
    fm->miRemoveAllClick(nullptr);
    if (c.listed) fm->AddWatch(Plant(kNeedleTextOffset), true, needle, "");
    if (ProgressShown()) search::fmProgress->Close();
    SearchOptions o = BlockSearch(c.variant, c.value, c.isString);
    o.BasePriority = 2;   // HIGH
    o.DeltaPriority = 5;  // HIGHEST
    o.request.ShowDetails = true;
    std::vector<std::pair<DWORD, int>> seen;
    const auto sample = [&] {
      seen.emplace_back(platform::GetPriorityClass(platform::GetCurrentProcess()),
                        platform::GetThreadPriority(platform::GetCurrentThread()));
    };
    std::unique_ptr<OnSentMessage> stop;
    if (c.stop)
      stop = AtTheFirstListedHit(*fm, [&] {
        sample();
        PostClick(*search::fmProgress->btStop);
      });
    ScriptedResponder answers;
    if (!c.box.empty())
      answers.ExpectMessageBox([&](const AskedBox& box) {
        EXPECT_EQ(box.text, c.box);
        if (c.sampled) sample();
        return IDNO;
      });
    fm->RunSearch(o);
    const bool posted = stop && stop->done();
    stop.reset();
    EXPECT_EQ(platform::GetPriorityClass(platform::GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(platform::GetThreadPriority(platform::GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    if (c.sampled) {
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].first, static_cast<DWORD>(HIGH_PRIORITY_CLASS));
      EXPECT_EQ(seen[0].second, THREAD_PRIORITY_HIGHEST);
    }
    if (c.stop) {
      EXPECT_TRUE(posted);
      EXPECT_LT(fm->LV->Count(), 4000);
    }
    EXPECT_TRUE(ViewerEnabled());
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);
  }
}

// ---- the target ends ---------------------------------------------------------------------------

// The target is killed inside the search, at a point the search's own
// messages name and no clock decides: plain and optimizing when the list is
// first painted (at once after the first hit is listed), super fast (which
// lists nothing and pumps nothing) when its gauge is first painted, before
// its first read. The walk then lists the hits of what it had read, reads
// nothing more, and ends.
TEST_F(ViewerSearch, TheTargetKilledDuringASearchEndsItCleanly) {
  struct Case {
    const char* name;
    SearchVariant variant;
    size_t read;  // bytes of the block read before the kill: their zero bytes are listed
  };
  const Case cases[] = {
      {"plain", SearchVariant::Plain, 0x1000},                 // a page at a time
      {"optimizing", SearchVariant::Optimized, kPlantSize},    // the region at once
      {"super fast", SearchVariant::SuperFast, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureProcess victim;
    ASSERT_TRUE(victim.ok()) << victim.error();
    const std::unique_ptr<TfmDumpMem> viewer = ShowViewerOn(victim);
    const uint64_t block = victim.plant_block_address();
    std::vector<std::string> want;
    for (const std::string& zero : ZeroAddresses(victim))
      if (HexTextValue(zero, kEditionAddress.bits) < block + c.read) want.push_back(zero);
    ASSERT_EQ(want.empty(), c.read == 0);
    // Every zero byte is a hit.
    SearchOptions o;
    o.variant = c.variant;
    o.request.StartAddress = block;
    o.request.FinishAddress = block + (uint64_t{256} << 20);
    o.request.Value = "00";
    o.request.IsString = false;
    o.request.ShowDetails = true;

    const auto searching = [&] { return !IsWindowEnabled(viewer->Handle()) && ProgressShown(); };
    const auto gauge = [](HWND h) {
      return search::fmProgress->gag->HandleAllocated() && h == search::fmProgress->gag->Handle();
    };
    int rowsAtKill = -1;
    DWORD exited = WAIT_FAILED;
    OnSentMessage kill(
        [&](const CWPSTRUCT& m) {
          if (!searching()) return false;
          if (c.variant == SearchVariant::SuperFast)
            return m.message == WM_PAINT && gauge(m.hwnd) && search::fmProgress->gag->Progress() < 100;
          return m.message == WM_PAINT && m.hwnd == viewer->LV->Handle() && viewer->LV->Count() > 0;
        },
        [&] {
          rowsAtKill = viewer->LV->Count();
          TerminateProcess(victim.handle(), 9);
          exited = WaitForSingleObject(victim.handle(), ScaledMs(10000));
        });
    ASSERT_TRUE(kill.hooked());
    ScriptedResponder answers;  // no question: super fast has found nothing
    const double start = NowMs();
    viewer->RunSearch(o);
    const double took = NowMs() - start;
    ASSERT_TRUE(kill.done()) << "the search ended before the target was killed";
    ASSERT_EQ(exited, static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_LT(took, static_cast<double>(ScaledMs(30000)));
    EXPECT_EQ(answers.Boxes().size(), 0u);

    // The rows: the zero bytes of what was read before the end, in order.
    std::vector<std::string> rows;
    for (int i = 0; i < viewer->LV->Count(); ++i) rows.push_back(WatchRow(*viewer, i).Caption());
    EXPECT_EQ(rows, want);
    EXPECT_TRUE(IsWindowEnabled(viewer->Handle()));
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);
    if (c.variant == SearchVariant::SuperFast) {
      EXPECT_EQ(rowsAtKill, 0);
      EXPECT_TRUE(viewer->FFound.Empty());
      EXPECT_EQ(viewer->btClearMem->Caption(), "0");
      EXPECT_FALSE(ProgressShown());
    } else {
      EXPECT_EQ(rowsAtKill, 1);
      EXPECT_EQ(viewer->lbCount->Caption(), CountText(want.size()));
      EXPECT_TRUE(ProgressShown());
      EXPECT_EQ(search::fmProgress->gag->Progress(), 100);
      EXPECT_EQ(search::fmProgress->btStop->Caption(), "Close");
      search::fmProgress->Close();
    }
    // A later search: "Process closed", and nothing shown.
    answers.ExpectMessageBox([](const AskedBox& box) {
      EXPECT_EQ(box.text, "Process closed");
      EXPECT_EQ(box.caption, "Warning");
      EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK | MB_ICONWARNING));
      return IDOK;
    });
    viewer->RunSearch(o);
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(viewer->LV->Count(), static_cast<int>(want.size()));
  }
}

// ---- the elapsed time ---------------------------------------------------------------------------

TEST(LongTimeText, WritesHoursOfTheDayMinutesAndSecondsInTheSystemsLongFormat) {
  struct Case {
    uint64_t ms;
    WORD h, m, s;
  };
  const Case cases[] = {{0, 0, 0, 0},          {999, 0, 0, 0},          {59999, 0, 0, 59},
                        {3723000, 1, 2, 3},    {86399999, 23, 59, 59},  {90000000, 1, 0, 0}};
  for (const Case& c : cases) {
    SYSTEMTIME t{};
    t.wYear = 2001;
    t.wMonth = 2;
    t.wDay = 3;
    t.wHour = c.h;
    t.wMinute = c.m;
    t.wSecond = c.s;
    char want[80] = {};
    ASSERT_GT(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, want, sizeof want), 0);
    EXPECT_EQ(platform::LongTimeText(c.ms), want) << c.ms;
  }
}

TEST_F(ViewerSearch, ShowTimeReportsTheElapsedTimeAfterEachVariant) {
  const SearchVariant variants[] = {SearchVariant::Plain, SearchVariant::Optimized, SearchVariant::SuperFast};
  for (const SearchVariant v : variants) {
    SCOPED_TRACE(static_cast<int>(v));
    fm->miRemoveAllClick(nullptr);
    SearchOptions o = BlockSearch(v, NeedleText(kNeedleBytes), true);
    o.ShowTime = true;
    ScriptedResponder answers;
    const double start = NowMs();
    answers.ExpectMessageBox([&](const AskedBox& box) {
      const uint64_t took = static_cast<uint64_t>(NowMs() - start);
      // The search took at most `took`; the test's own steps around it (and
      // a second boundary) take up to a second, more on a slow machine.
      const uint64_t slack = ScaledMs(1000);
      bool shown = false;
      for (uint64_t s = took >= slack ? (took - slack) / 1000 : 0; s <= took / 1000 && !shown; ++s)
        shown = box.text == "Time is: " + platform::LongTimeText(s * 1000);
      EXPECT_TRUE(shown) << box.text << " after " << took << " ms";
      EXPECT_EQ(box.caption, "Info");
      EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));
      // Shown after the search's end.
      EXPECT_TRUE(IsWindowEnabled(fm->Handle()));
      EXPECT_EQ(search::fmProgress->gag->Progress(), 100);
      return IDOK;
    });
    // Super fast then asks about its one hit.
    if (v == SearchVariant::SuperFast)
      answers.ExpectMessageBox([](const AskedBox& box) {
        EXPECT_EQ(box.text, FoundQuestionText(1));
        return IDNO;
      });
    fm->RunSearch(o);
    EXPECT_EQ(answers.Boxes().size(), v == SearchVariant::SuperFast ? 2u : 1u);
  }
}

// ---- the stored results -------------------------------------------------------------------------

TEST_F(ViewerSearch, SuperFastWithPreSearchChecksTheStoredResultsInsteadOfSearching) {
  ScriptedResponder answers;
  answers.ExpectMessageBox(IDNO);  // "Found is: 3"
  SearchOptions o = BlockSearch(SearchVariant::SuperFast, NeedleText(kNeedleTextMixed));
  o.request.CaseSensitive = false;
  fm->RunSearch(o);
  ASSERT_EQ(fm->FFound.Count(), 3u);
  // The target changes one; the check keeps the other two and searches nothing.
  ASSERT_TRUE(platform::WriteProcessMemory(target.handle(), Plant(kNeedleTextUpperOffset), "X", 1));
  o.PreSearch = true;
  answers.ExpectMessageBox([](const AskedBox& box) {
    EXPECT_EQ(box.text, FoundQuestionText(2));
    EXPECT_FALSE(ProgressShown());
    return IDNO;
  });
  fm->RunSearch(o);
  ASSERT_EQ(fm->FFound.Count(), 2u);
  EXPECT_EQ(fm->FFound.At(0).Address, Plant(kNeedleTextOffset));
  EXPECT_EQ(fm->FFound.At(1).Address, Plant(kNeedleTextMixedOffset));
  EXPECT_EQ(fm->btClearMem->Caption(), "2");
}

TEST_F(ViewerSearch, NoSearchWhileTheStoredResultsAreBeingInserted) {
  fm->FFound.AddFound(Plant(kNeedleBytesOffset), "00", true);
  fm->FFilling = true;
  ScriptedResponder answers;  // no question, no dialog
  ClickButton(*fm->btSearch);
  fm->RunSearch(BlockSearch(SearchVariant::SuperFast, NeedleText(kNeedleText)));
  fm->RunSearch(BlockSearch(SearchVariant::Plain, NeedleText(kNeedleText)));
  fm->FFilling = false;
  ASSERT_EQ(fm->FFound.Count(), 1u);
  EXPECT_EQ(fm->FFound.At(0).Address, Plant(kNeedleBytesOffset));
  EXPECT_EQ(fm->LV->Count(), 0);
  EXPECT_FALSE(ProgressShown());
}

// ---- the Search button --------------------------------------------------------------------------

// Sets a check box of the dialog by clicking it when it differs.
void Check(ui::TCheckBox& box, bool on) {
  if (box.Checked() != on) ClickButton(box);
  ASSERT_EQ(box.Checked(), on);
}

TEST_F(ViewerSearch, TheSearchButtonSearchesWithWhatIsTypedIntoTheDialog) {
  search::TfmSearch& dialog = *search::fmSearch;
  const std::string hex = HexDigits(NeedleText(kNeedleBytes));
  fm->SetFormStyle(ui::fsStayOnTop);
  ScriptedResponder answers;
  answers.ExpectModal([&](ui::TForm& f) {
    ASSERT_EQ(&f, &dialog);
    EXPECT_EQ(f.FormStyle(), ui::fsStayOnTop);
    EXPECT_EQ(dialog.edStartAddr->MaxLength(), fm->cbStart->MaxLength());
    dialog.edStartAddr->SetText("");
    TypeKeys(dialog.edStartAddr->Handle(), HexAddress(target.plant_block_address()));
    dialog.cbFinish->SetText(HexAddress(target.plant_block_address() + kPlantSize));
    ClickButton(*dialog.rbHex);
    dialog.edString->SetText("");
    TypeKeys(dialog.edString->Handle(), hex);
    Check(*dialog.cbSuper, false);
    Check(*dialog.cbFast, true);
    Check(*dialog.cbOnlyModules, false);
    Check(*dialog.cbWithOutM, false);
    Check(*dialog.cbShowTime, false);
    ClickButton(*dialog.BitBtn1);
  });
  ClickButton(*fm->btSearch);
  EXPECT_EQ(RowAddresses(), std::vector<std::string>{HexAddress(Plant(kNeedleBytesOffset))});
  ASSERT_EQ(fm->LV->Count(), 1);
  EXPECT_EQ(WatchRow(*fm, 0).SubItem(kWatchType - 1), WatchTypeText(false));
  EXPECT_EQ(WatchRow(*fm, 0).SubItem(kWatchOldValue - 1), hex);
  EXPECT_TRUE(ProgressShown());
  EXPECT_TRUE(ViewerEnabled());

  // Cancel: nothing searched.
  search::fmProgress->Close();
  answers.ExpectModal([&](ui::TForm&) { ClickButton(*dialog.BitBtn2); });
  ClickButton(*fm->btSearch);
  EXPECT_EQ(fm->LV->Count(), 1);
  EXPECT_FALSE(ProgressShown());
}

TEST_F(ViewerSearch, YesAfterASuperFastSearchFromTheButtonListsEveryHitAtItsAddress) {
  search::TfmSearch& dialog = *search::fmSearch;
  const std::string typed = NeedleText(kNeedleTextMixed);
  const std::string upper = UpperName(typed, SystemUpper());
  ScriptedResponder answers;
  answers.ExpectModal([&](ui::TForm&) {
    dialog.edStartAddr->SetText("");
    TypeKeys(dialog.edStartAddr->Handle(), HexAddress(target.plant_block_address()));
    dialog.cbFinish->SetText(HexAddress(target.plant_block_address() + kPlantSize));
    ClickButton(*dialog.rbString);
    dialog.edString->SetText("");
    TypeKeys(dialog.edString->Handle(), typed);
    Check(*dialog.cbCase, false);
    Check(*dialog.cbFast, false);
    Check(*dialog.cbSuper, true);
    Check(*dialog.cbPreSearch, false);
    Check(*dialog.cbOnlyModules, false);
    Check(*dialog.cbWithOutM, false);
    Check(*dialog.cbShowTime, false);
    ClickButton(*dialog.BitBtn1);
  });
  answers.ExpectMessageBox([&](const AskedBox& box) {
    EXPECT_EQ(box.text, FoundQuestionText(3));
    EXPECT_EQ(box.caption, "Question");
    EXPECT_EQ(box.flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    // Asked once the search is over, nothing listed yet.
    EXPECT_FALSE(ProgressShown());
    EXPECT_TRUE(ViewerEnabled());
    EXPECT_EQ(fm->LV->Count(), 0);
    return IDYES;
  });
  ClickButton(*fm->btSearch);
  ASSERT_EQ(answers.Boxes().size(), 1u);

  // A row per hit, in address order, each where the target holds one case
  // form of the value (read from the target at the row's own address).
  struct Hit {
    size_t offset;
    const EncodedNeedle* held;
  };
  const Hit hits[] = {{kNeedleTextOffset, &kNeedleText},
                      {kNeedleTextUpperOffset, &kNeedleTextUpper},
                      {kNeedleTextMixedOffset, &kNeedleTextMixed}};
  ASSERT_EQ(fm->LV->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const WatchRow row(*fm, i);
    EXPECT_EQ(row.Caption(), HexAddress(Plant(hits[i].offset)));
    EXPECT_EQ(row.SubItem(kWatchType - 1), WatchTypeText(true));
    EXPECT_EQ(row.SubItem(kWatchOldValue - 1), upper);
    EXPECT_EQ(row.SubItem(kWatchNewValue - 1), "");
    EXPECT_EQ(row.SubItem(kWatchHint - 1), "");
    EXPECT_FALSE(row.Checked());
    std::string held(typed.size(), '\0');
    ASSERT_TRUE(platform::ReadProcessMemory(target.handle(),
                                            static_cast<uintptr_t>(HexTextValue(row.Caption(), kEditionAddress.bits)),
                                            held.data(), held.size()));
    EXPECT_EQ(held, NeedleText(*hits[i].held));
    EXPECT_EQ(UpperName(held, SystemUpper()), upper);
  }
  EXPECT_EQ(fm->lbCount->Caption(), CountText(3));
  EXPECT_EQ(fm->FFound.Count(), 3u);
  EXPECT_EQ(fm->btClearMem->Caption(), "3");
  EXPECT_FALSE(ProgressShown());
  EXPECT_TRUE(ViewerEnabled());
}

TEST_F(ViewerSearch, PendingEditsAreWrittenBeforeTheDialogAndAFailedWriteStopsThere) {
  fm->cbStart->SetText(HexAddress(target.plant_address()));
  fm->btGo->Click();
  fm->sg->SetFocus();
  TypeIntoGrid(*fm->sg, "AB");
  ASSERT_TRUE(fm->btApply->Enabled());
  ScriptedResponder answers;
  // The system refuses the write: its error, and no dialog.
  platform::ForceCallFailure(platform::ForcedCall::WriteProcessMemory, ERROR_NOACCESS);
  answers.ExpectMessageBox(IDYES);
  answers.ExpectMessageBox(IDOK);
  ClickButton(*fm->btSearch);
  platform::ForceCallFailure(platform::ForcedCall::WriteProcessMemory, 0);
  ASSERT_EQ(answers.Boxes().size(), 2u);
  EXPECT_EQ(answers.Boxes()[0].text, "Apply changes ?");
  EXPECT_EQ(answers.Boxes()[1].text, platform::SystemErrorText(ERROR_NOACCESS));
  EXPECT_TRUE(fm->btApply->Enabled());
  // Written this time; then the dialog.
  answers.ExpectMessageBox(IDYES);
  answers.ExpectModal([&](ui::TForm&) { ClickButton(*search::fmSearch->BitBtn2); });
  ClickButton(*fm->btSearch);
  EXPECT_FALSE(fm->btApply->Enabled());
  unsigned char written = 0;
  ASSERT_TRUE(platform::ReadProcessMemory(target.handle(), target.plant_address(), &written, 1));
  EXPECT_EQ(written, 0xAB);
}

// ---- resources ----------------------------------------------------------------------------------

TEST_F(ViewerSearch, RepeatedSearchesLeaveNothingBehind) {
  const std::string needle = NeedleText(kNeedleText);
  EXPECT_TRUE(LeavesNothing(
      [&] {
        ScriptedResponder answers;
        answers.ExpectMessageBox(IDNO);
        fm->RunSearch(BlockSearch(SearchVariant::SuperFast, needle));
        fm->RunSearch(BlockSearch(SearchVariant::Plain, needle));
        search::fmProgress->Close();
        fm->miRemoveAllClick(nullptr);
      },
      30));
}

}  // namespace
}  // namespace ts::test
