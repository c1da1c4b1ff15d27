#include "search/progress_figures.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(GaugePercent, Cases) {
  struct Row {
    uint64_t address, start, finish;
    AddressWidth width;
    int want;
  };
  const Row rows[] = {
      {0x10000000, 0x10000000, 0x10005000, kAddress32, 0},
      {0x10001000, 0x10000000, 0x10005000, kAddress32, 20},
      {0x10004000, 0x10000000, 0x10005000, kAddress32, 80},
      {0x10005000, 0x10000000, 0x10005000, kAddress32, 100},
      {5000, 0, 200000, kAddress32, 2},    // 2.5 to even
      {7000, 0, 200000, kAddress32, 4},    // 3.5 to even
      {3000, 0, 200000, kAddress32, 2},    // 1.5 to even
      {0x7FFFFFFF, 0, 0xFFFFFFFF, kAddress32, 50},
      // differences are unsigned at the width: a start above the finish
      {0x10, 0xFFFFFFF0, 0x20, kAddress32, 67},
      {0x10, 0xFFFFFFFFFFFFFFF0, 0x20, kAddress64, 67},
      {0x500, 0x500, 0x500, kAddress32, 0},  // no range
  };
  for (const Row& r : rows)
    EXPECT_EQ(GaugePercent(r.address, r.start, r.finish, r.width), r.want)
        << std::hex << r.address << " " << r.start << " " << r.finish;
}

TEST(Megabytes, FourThreeFormat) {
  EXPECT_EQ(Megabytes(0), "0.000");
  EXPECT_EQ(Megabytes(1048576), "1.000");
  EXPECT_EQ(Megabytes(0x5000), "0.020");
  EXPECT_EQ(Megabytes(uint64_t{1536} * 1048576, ','), "1536,000");
}

TEST(ProgressLabels, ChunkLabelsWithAndWithoutModule) {
  const ModuleList modules{{0x00400000, 0x00300000, "app.exe"}};
  RegionInfo region;
  region.Protect = 0x04;
  region.State = 0x1000;
  region.RegionSize = 8192;
  ProgressLabels l = ChunkLabels(0x00500000, 0x00400000, region, modules, 7, kAddress32);
  EXPECT_EQ(l.CurAddr, "00500000");
  EXPECT_EQ(l.Size, "1.000");
  EXPECT_EQ(l.Founded, "7");
  EXPECT_EQ(l.CurMod, "app.exe");
  EXPECT_EQ(l.ModSize, "3.000");
  EXPECT_EQ(l.PageProt, "READWRITE");
  EXPECT_EQ(l.RegSize, "8192");
  EXPECT_EQ(l.SizeFromReg, "0");
  EXPECT_EQ(l.PageState, "MEM_COMMIT");
  region.Protect = 0x104;
  l = ChunkLabels(0x00700000, 0x00400000, region, modules, 0, kAddress64);
  EXPECT_EQ(l.CurAddr, "0000000000700000");
  EXPECT_EQ(l.CurMod, "NONE");
  EXPECT_EQ(l.ModSize, "0");
  EXPECT_EQ(l.PageProt, "None");
}

TEST(ProgressLabels, ResetAndCandidate) {
  const ProgressLabels r = ResetLabels(0x1234, kAddress32);
  EXPECT_EQ(r.CurAddr, "00001234");
  EXPECT_EQ(r.Founded, "0");
  EXPECT_EQ(r.CurMod, "NONE");
  EXPECT_EQ(r.PageState, "NONE");
  const ProgressLabels c = CandidateLabels(0x00600010, 0x00400000, 3, 0x10, kAddress32);
  EXPECT_EQ(c.CurAddr, "00600010");
  EXPECT_EQ(c.Size, "2.000");
  EXPECT_EQ(c.Founded, "3");
  EXPECT_EQ(c.SizeFromReg, "16");
}

}  // namespace
}  // namespace ts
