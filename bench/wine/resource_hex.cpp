// Times the resource data page's hex view for a small and a large resource
// (64 KB and 1 MB: 4,097 and 65,537 rows), beside the portable table of the
// same bytes (HexViewTable) measured in the same run. The cost per row must
// stay flat: fails when a row of the large resource costs more than 2x a row
// of the small one (widened by the machine's noise, see goals.h), or when the
// grid does not hold the table's cells.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "goals.h"
#include "pe/UResourceView.h"
#include "pe/resource_hex_view.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace {

using ts::bench::Median;
using ts::bench::NowMs;

// Noise: the ratio moved 0.13-0.48x over short runs on a busy machine (the
// small resource's fixed cost varies most).
const ts::bench::RatioGoal kFlatGoal{.what = "cost per row, 1 MB / 64 KB", .goal = 2.0, .noise = 2.5};
// The median of kRounds (short run: kShortRounds) timings of each.
constexpr int kRounds = 5, kShortRounds = 3;

ts::pe::ResourceDataPage Page(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
  ts::pe::ResourceDataPage page;
  page.data = std::make_shared<const ts::pe::Bytes>(std::move(bytes));
  page.offsetToData = 0x5000;
  page.typeId = 10;
  page.parentText.assign(1, 'X');
  return page;
}

bool Holds(ts::ui::TStringGrid& g, const ts::pe::ResourceDataPage& page) {
  const auto table = ts::pe::HexViewTable(*page.data, page.offsetToData);
  if (g.RowCount() != static_cast<int>(table.size())) return false;
  const size_t last = table.size() - 1;
  for (size_t r : {size_t{0}, size_t{1}, last / 2, last})
    for (size_t c = 0; c < table[r].size(); ++c)
      if (g.Cell(static_cast<int>(c), static_cast<int>(r)) != table[r][c]) {
        std::printf("   cell %zu,%zu differs\n", c, r);
        return false;
      }
  return true;
}

struct Figures {
  double view = 0, table = 0;
};

Figures Measure(const ts::pe::ResourceDataPage& page, bool& ok) {
  auto form = ts::ui::CreateUnique<ts::ui::TForm>(&ts::test::TestApplication());
  form->SetBounds(50, 50, 560, 420);
  auto* main = ts::ui::Make<ts::ui::TPanel>(form.get(), "pnResource_Main");
  main->SetParent(form.get());
  main->SetAlign(ts::ui::alClient);
  auto view = std::make_unique<ts::pe::TResourceView>(form.get(), main);
  form->Show();
  ts::test::PumpMessages();
  std::vector<double> views, tables;
  for (int i = 0, n = ts::bench::Runs(kRounds, kShortRounds); i < n; ++i) {
    double t0 = NowMs();
    view->ShowData(page, true);
    UpdateWindow(form->Handle());
    views.push_back(NowMs() - t0);
    view->ShowDirectory();
    t0 = NowMs();
    const auto table = ts::pe::HexViewTable(*page.data, page.offsetToData);
    tables.push_back(NowMs() - t0);
    ok = ok && !table.empty();
  }
  view->ShowData(page, true);
  auto* grid = ts::ui::As<ts::ui::TStringGrid>(form->FindComponent("sgHexView"));
  ok = ok && grid && Holds(*grid, page);
  view.reset();
  return {Median(views), Median(tables)};
}

}  // namespace

int main() {
  bool ok = true;
  const auto small = Page(64 * 1024), large = Page(1024 * 1024);
  const double smallRows = 1 + 64 * 1024 / 16, largeRows = 1 + 1024 * 1024 / 16;
  const Figures s = Measure(small, ok), l = Measure(large, ok);
  const double perRowSmall = s.view / smallRows, perRowLarge = l.view / largeRows;
  std::printf("hex view, 64 KB:  %8.2f ms (table alone %7.2f ms, %.2fx)\n", s.view, s.table, s.view / s.table);
  std::printf("hex view, 1 MB:   %8.2f ms (table alone %7.2f ms, %.2fx)\n", l.view, l.table, l.view / l.table);
  if (!ok) std::printf("FAILED: the grid does not hold the table's cells\n");
  if (!ts::bench::Meets(kFlatGoal, perRowLarge / perRowSmall)) {
    std::printf("FAILED: the cost per row grows with the row count\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
