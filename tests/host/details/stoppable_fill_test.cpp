// Long fills: the interface's turns and the stop request.
#include "details/stoppable_fill.h"

#include <gtest/gtest.h>

namespace ts::details {
namespace {

// Runs a fill of `total` rows; `stopAtPump` > 0 sets the stop flag during
// that pump, `stopBefore` sets it before the first row.
struct FillRun {
  int rows = 0, pumps = 0;
};
FillRun FillOf(int total, int pumpEvery, int stopAtPump, bool stopBefore = false) {
  bool stop = stopBefore;
  FillRun r;
  StoppableFill fill(pumpEvery, [&] { if (++r.pumps == stopAtPump) stop = true; }, [&] { return stop; });
  for (int i = 0; i < total; ++i) {
    ++r.rows;
    if (!fill.RowAdded()) break;
  }
  EXPECT_EQ(fill.Rows(), r.rows);
  return r;
}

TEST(StoppableFill, PumpsEveryNRowsAndStopsAfterTheRowThatSawTheRequest) {
  const struct {
    int total, pumpEvery, stopAtPump;
    bool stopBefore;
    int rows, pumps;
  } cases[] = {
      {1000, 64, 0, false, 1000, 15},  // no request: every row, a turn per 64
      {1000, 64, 1, false, 64, 1},     // a click seen at the first turn
      {1000, 64, 3, false, 192, 3},
      {63, 64, 1, false, 63, 0},       // a short fill never pumps
      {1000, 64, 0, true, 1, 0},       // a request already standing ends after one row
      {5, 1, 2, false, 2, 2},
      {10, 0, 0, false, 10, 10},       // a zero interval pumps after every row
      {0, 64, 1, false, 0, 0},
  };
  for (const auto& c : cases) {
    const FillRun r = FillOf(c.total, c.pumpEvery, c.stopAtPump, c.stopBefore);
    EXPECT_EQ(r.rows, c.rows) << c.total << "/" << c.pumpEvery << "/" << c.stopAtPump;
    EXPECT_EQ(r.pumps, c.pumps) << c.total << "/" << c.pumpEvery << "/" << c.stopAtPump;
  }
}

}  // namespace
}  // namespace ts::details
