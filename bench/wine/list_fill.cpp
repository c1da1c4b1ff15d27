// Times filling a report list view with 1,000, 10,000 and 100,000 rows of 5
// columns, each way the list can be filled, beside a bare control filled
// without the toolkit, and the time per row. Fails when a list does not show
// the rows it was given (count, texts read back from the control), or when
// 100,000 rows take more than 12x the time of 10,000 in owner-data mode, the
// mode for long lists (widened by the machine's noise, see goals.h). The
// other ways are bound by the control's own entries, which under Wine grow
// dearer per row (the bare way shows by how much); a short run fills them
// up to 10,000 rows only.
// Arguments: [largest size] [way...], e.g. "10000 cells".
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "goals.h"
#include "ui/forms.h"
#include "ui/listview.h"
#include "wine/support/list_text.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace {

using ts::bench::NowMs;
using ts::ui::TListItem;
using ts::test::ShownCount;
using ts::test::ShownText;
using ts::ui::TListView;

constexpr int kColumns = 5;
// Noise: the ratio moved 3.9-7.5x over short runs on a busy machine.
const ts::bench::RatioGoal kFlatGoal{.what = "owner-data 100,000 rows / 10,000", .goal = 12.0, .noise = 2.0};

std::string Cell(int row, int column) {
  char buf[32];
  if (column == 0) std::snprintf(buf, sizeof buf, "row %d", row);
  else std::snprintf(buf, sizeof buf, "r%d c%d", row, column);
  return buf;
}

// One way of filling the list: the list is made for it, then filled. The
// bare way has no toolkit: a list-view control filled with the system's
// calls alone, the baseline beside the others. The time a row must stay flat
// for the ways meant for long lists; the others are shown beside them (the
// control's own entries grow dearer per row under Wine, as the bare way shows).
struct Way {
  const char* name;
  bool ownerData;
  void (*fill)(TListView& lv, int rows);
  bool flat;
  bool bare = false;
};

// Row by row through the items' own setters.
void FillCells(TListView& lv, int rows) {
  lv.BeginUpdate();
  for (int r = 0; r < rows; ++r) {
    TListItem* item = lv.AddItem();
    item->SetCaption(Cell(r, 0));
    for (int c = 1; c < kColumns; ++c) item->AddSubItem(Cell(r, c));
  }
  lv.EndUpdate();
}

// All rows in one call.
void FillBulk(TListView& lv, int rows) {
  std::vector<ts::ui::TListRow> batch(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    ts::ui::TListRow& row = batch[static_cast<size_t>(r)];
    row.caption = Cell(r, 0);
    for (int c = 1; c < kColumns; ++c) row.subItems.push_back(Cell(r, c));
  }
  lv.AddItems(std::move(batch));
}

const Way kWays[] = {
    {"bare", false, nullptr, false, true},
    {"cells", false, FillCells, false},
    {"bulk", false, FillBulk, false},
    {"ownerdata", true, FillBulk, true},
};

// The control shows the rows (and the list, when there is one, holds them).
bool Check(HWND h, const TListView* lv, int rows) {
  const int count = ShownCount(h);
  const int held = lv ? lv->Count() : count;
  if (count != rows || held != rows) {
    std::printf("   the list has %d rows (%d by the control), not %d\n", held, count, rows);
    return false;
  }
  for (int r : {0, rows / 2, rows - 1})
    for (int c = 0; c < kColumns; ++c) {
      const std::string got = ShownText(h, r, c);
      if (got != Cell(r, c) || (lv && lv->Item(r)->Index() != r)) {
        std::printf("   row %d column %d shows \"%s\", not \"%s\"\n", r, c, got.c_str(), Cell(r, c).c_str());
        return false;
      }
    }
  return true;
}

// Milliseconds to fill and paint a new list with `rows` rows; negative when
// the list is wrong.
double TimeFill(const Way& way, int rows) {
  auto form = ts::ui::CreateUnique<ts::ui::TForm>(&ts::test::TestApplication());
  form->SetBounds(0, 0, 700, 500);
  auto* lv = ts::ui::Make<TListView>(form.get(), "lv");
  lv->SetAlign(ts::ui::alClient);
  if (way.ownerData) lv->SetOwnerData(true);
  lv->SetParent(form.get());
  for (int c = 0; c < kColumns; ++c) lv->AddColumn("Column " + std::to_string(c), 120);
  form->Show();
  ts::test::PumpMessages();
  const double t0 = NowMs();
  way.fill(*lv, rows);
  UpdateWindow(form->Handle());
  const double ms = NowMs() - t0;
  ts::test::PumpMessages();
  return Check(lv->Handle(), lv, rows) ? ms : -1;
}

// One insert and four sub-item texts a row, on a parent that answers nothing.
double TimeBare(int rows) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const HWND parent =
      CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION, 0, 0, 700, 500, nullptr, nullptr, instance, nullptr);
  const HWND lv = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 690,
                                  470, parent, nullptr, instance, nullptr);
  for (int c = 0; c < kColumns; ++c) {
    char caption[16];
    std::snprintf(caption, sizeof caption, "Column %d", c);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 120;
    col.pszText = caption;
    SendMessageA(lv, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  ShowWindow(parent, SW_SHOWNA);
  ts::test::PumpMessages();
  const double t0 = NowMs();
  SendMessageA(lv, WM_SETREDRAW, FALSE, 0);
  for (int r = 0; r < rows; ++r) {
    std::string text = Cell(r, 0);
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = r;
    it.pszText = text.data();
    SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    for (int c = 1; c < kColumns; ++c) {
      text = Cell(r, c);
      it.iSubItem = c;
      it.pszText = text.data();
      SendMessageA(lv, LVM_SETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&it));
    }
  }
  SendMessageA(lv, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lv, nullptr, TRUE);
  UpdateWindow(parent);
  const double ms = NowMs() - t0;
  ts::test::PumpMessages();
  const bool right = Check(lv, nullptr, rows);
  DestroyWindow(parent);
  return right ? ms : -1;
}

int Run(int largest, const std::vector<std::string>& names) {
  int status = 0;
  for (const Way& way : kWays) {
    bool chosen = names.empty();
    for (const std::string& n : names) chosen = chosen || n == way.name;
    if (!chosen) continue;
    double at10k = 0;
    const int upTo = way.flat || !ts::bench::ShortRun() ? largest : std::min(largest, 10000);
    for (int rows : {1000, 10000, 100000}) {
      if (rows > upTo) break;
      // The best of a few runs: the machine is shared.
      // A short run takes the best of as many only where the goal is.
      const int runs = ts::bench::ShortRun() && !(way.flat && rows >= 10000) ? 1
                       : rows >= 100000                                     ? 2
                       : rows >= 10000                                      ? 3
                                                                            : 5;
      double ms = 0;
      for (int r = 0; r < runs && ms >= 0; ++r) {
        const double once = way.bare ? TimeBare(rows) : TimeFill(way, rows);
        ms = once < 0 ? once : r == 0 ? once : std::min(ms, once);
      }
      if (ms < 0) {
        status = 1;
        break;
      }
      std::printf("%-9s %6d rows: %9.1f ms, %7.2f us a row (best of %d)\n", way.name, rows, ms, ms * 1000.0 / rows,
                  runs);
      std::fflush(stdout);
      if (rows == 10000) at10k = ms;
      if (rows == 100000) {
        const double ratio = ms / at10k;
        std::printf("   100,000 rows take %.1fx the time of 10,000\n", ratio);
        if (way.flat && !ts::bench::Meets(kFlatGoal, ratio)) status = 1;
      }
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::vector<std::string> names(argv + (argc > 1 ? 2 : 1), argv + argc);
  const int status = Run(largest, names);
  std::fflush(stdout);
  return status;
}
