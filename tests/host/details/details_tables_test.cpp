// The details window's name tables, sort rules and figures.
#include "details/details_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ts::details {
namespace {

TEST(DetailsNames, BasePriorityText) {
  const struct {
    int32_t n;
    const char* text;
  } cases[] = {{4, "4 (IDLE)"},     {8, "8 (NORMAL)"}, {13, "13 (HIGH)"}, {24, "24 (REAL_TIME)"},
               {0, "0 (NONE)"},     {9, "9 (NONE)"},   {-4, "-4 (NONE)"}, {31, "31 (NONE)"}};
  for (const auto& c : cases) EXPECT_EQ(BasePriorityText(c.n), c.text) << c.n;
}

TEST(DetailsNames, ThreadDeltaText) {
  const struct {
    int32_t n;
    const char* text;
  } cases[] = {{0, "0 (NORMAL)"},         {1, "1 (ABOVE_NORMAL)"}, {2, "2 (HIGHEST)"},
               {15, "15 (TIME_CRITICAL)"}, {-15, "-15 (IDLE)"},     {-2, "-2 (LOWEST)"},
               {-1, "-1 (BELOW_NORMAL)"},  {3, "3 (NONE)"},         {-3, "-3 (NONE)"},
               {14, "14 (NONE)"},          {-16, "-16 (NONE)"}};
  for (const auto& c : cases) EXPECT_EQ(ThreadDeltaText(c.n), c.text) << c.n;
}

TEST(DetailsNames, HeapFlagsText) {
  const struct {
    uint32_t f;
    const char* text;
  } cases[] = {{1, "FIXED"}, {2, "FREE"}, {4, "MOVEABLE"}, {0, "NONE"}, {3, "NONE"}, {5, "NONE"}, {0x101, "NONE"}};
  for (const auto& c : cases) EXPECT_EQ(HeapFlagsText(c.f), c.text) << c.f;
}

TEST(DetailsNames, WorkingSetFlagsTextUsesLowFourBitsAndShareableBit) {
  const struct {
    uint64_t entry;
    const char* text;
  } cases[] = {
      {0x00401001, "Read-only"},
      {0x00401002, "Executable"},
      {0x00401004, "Read/write"},
      {0x00401005, "Copy on write"},
      {0x00401000, "Unknown"},
      {0x00401003, "Unknown"},
      {0x00401011, "Read-only"},  // bits 4..7 do not count
      {0x00401101, "Read-only, Shareable"},
      {0x00401105, "Copy on write, Shareable"},
      {0x00401100, "Unknown, Shareable"},
      {0x00401201, "Read-only"},  // only bit 8 makes it shareable
  };
  for (const auto& c : cases) EXPECT_EQ(WorkingSetFlagsText(c.entry), c.text) << std::hex << c.entry;
  EXPECT_EQ(WorkingSetPage(0x00401FFF), 0x00401000u);
  EXPECT_EQ(WorkingSetPage(0x7FFE12345105ull), 0x7FFE12345000ull);
}

std::vector<std::string> Captions(std::span<const ColumnDef> cols) {
  std::vector<std::string> out;
  for (const ColumnDef& c : cols) out.push_back(c.caption);
  return out;
}

TEST(DetailsColumns, PagesAndFamilies) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Captions(PageColumns(DetailsPage::Modules, true)),
            (V{"Modules", "BaseAddr", "BaseSize in bytes", "EntryPoint", "GlobalUsage", "ProcUsage", "ModuleID",
               "ProcessID", "hModule", "ExePath"}));
  EXPECT_EQ(Captions(PageColumns(DetailsPage::Modules, false)),
            (V{"Modules", "BaseAddr", "BaseSize in bytes", "GlobalUsage", "ProcUsage", "ModuleID", "ProcessID",
               "hModule", "ExePath"}));
  for (bool nt : {true, false}) {
    EXPECT_EQ(Captions(PageColumns(DetailsPage::Threads, nt)),
              (V{"ThreadID", "BasePri", "DeltaPri", "Usage", "OwnerProcessID"}));
    EXPECT_TRUE(PageColumns(DetailsPage::Information, nt).empty());
  }
  EXPECT_EQ(Captions(PageColumns(DetailsPage::Heaps, false)),
            (V{"HeapID", "Address", "BlockSize in bytes", "Flags", "LockCount", "hHandle"}));
  EXPECT_EQ(Captions(PageColumns(DetailsPage::Memory, true)), (V{"Page address", "Type", "Mem Map File"}));
}

TEST(DetailsColumns, AlignmentAndComparisonPerColumn) {
  const auto R = ColumnAlign::Right, C = ColumnAlign::Center, L = ColumnAlign::Left;
  const auto T = CompareKind::Text, N = CompareKind::Number;
  const struct {
    DetailsPage page;
    bool nt;
    const char* caption;
    ColumnAlign align;
    CompareKind compare;
  } cases[] = {
      {DetailsPage::Modules, true, "Modules", L, T},      {DetailsPage::Modules, true, "BaseAddr", R, N},
      {DetailsPage::Modules, true, "EntryPoint", C, N},   {DetailsPage::Modules, true, "GlobalUsage", C, N},
      {DetailsPage::Modules, true, "ModuleID", R, N},     {DetailsPage::Modules, true, "hModule", R, N},
      {DetailsPage::Modules, true, "ExePath", L, T},      {DetailsPage::Modules, false, "ProcUsage", C, N},
      {DetailsPage::Modules, false, "ExePath", L, T},     {DetailsPage::Threads, true, "ThreadID", R, N},
      {DetailsPage::Threads, true, "BasePri", L, T},      {DetailsPage::Threads, true, "DeltaPri", L, T},
      {DetailsPage::Threads, true, "Usage", C, N},        {DetailsPage::Threads, true, "OwnerProcessID", R,
                                                           CompareKind::Last},
      {DetailsPage::Heaps, false, "Flags", L, T},         {DetailsPage::Heaps, false, "LockCount", C, N},
      {DetailsPage::Heaps, false, "hHandle", R, N},       {DetailsPage::Memory, true, "Page address", L, N},
      {DetailsPage::Memory, true, "Type", R, T},          {DetailsPage::Memory, true, "Mem Map File", R, T},
  };
  for (const auto& c : cases) {
    const auto cols = PageColumns(c.page, c.nt);
    auto it = std::find_if(cols.begin(), cols.end(), [&](const ColumnDef& d) { return std::string(d.caption) == c.caption; });
    ASSERT_NE(it, cols.end()) << c.caption;
    EXPECT_EQ(it->align, c.align) << c.caption;
    EXPECT_EQ(it->compare, c.compare) << c.caption;
  }
}

TEST(DetailsColumns, CountTexts) {
  EXPECT_EQ(PageCountText(DetailsPage::Modules, 12), "Count Modules: 12");
  EXPECT_EQ(PageCountText(DetailsPage::Threads, 3), "Count Threads: 3");
  EXPECT_EQ(PageCountText(DetailsPage::Heaps, 0), "Count Heaps: 0");
  EXPECT_EQ(PageCountText(DetailsPage::Memory, 0), "Count Page Addr: 0");
}

TEST(DetailsCompare, CellNumberReadsSixtyFourBitHex) {
  const struct {
    const char *a, *b;
    int ascending;
  } cases[] = {
      {"99", "100", -1},                            // decimal texts keep their order
      {"100", "99", 1},
      {"0040A000", "00401000", 1},                  // hex digits count
      {"7FFE0000", "80000000", -1},                 // no sign at bit 31
      {"00007FF612340000", "0000000080000000", 1},  // 64-bit addresses
      {"FFFFFFFFFFFFFFFF", "0", 1},
      {"4294967296", "4294967295", 1},
      {"00000010", "10", 0},
      {"abc", "ABC", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareCellNumber(c.a, c.b, true), c.ascending) << c.a << " " << c.b;
    EXPECT_EQ(CompareCellNumber(c.a, c.b, false), -c.ascending) << c.a << " " << c.b;
  }
  // Unreadable or empty texts count as 0 rather than failing the sort.
  EXPECT_EQ(CompareCellNumber("", "1", true), -1);
  EXPECT_EQ(CompareCellNumber("xyz", "0", true), 0);
}

TEST(DetailsCompare, CellTextFoldsOnlyAsciiLetters) {
  EXPECT_EQ(CompareCellText("kernel32.dll", "KERNEL32.DLL", true), 0);
  EXPECT_LT(CompareCellText("ntdll.dll", "user32.dll", true), 0);
  EXPECT_GT(CompareCellText("ntdll.dll", "user32.dll", false), 0);
  // "100" before "99" as text.
  EXPECT_LT(CompareCellText("100", "99", true), 0);
  // Letters beyond a-z are not folded: compared by code.
  EXPECT_NE(CompareCellText("\xE4", "\xC4", true), 0);
  // "_" (0x5F) sorts after upper-cased letters.
  EXPECT_GT(CompareCellText("_a", "za", true), 0);
}

TEST(DetailsSortState, ClicksFlipOrStartAscending) {
  DetailsSort s;
  const auto cols = PageColumns(DetailsPage::Modules, true);
  // The start key is 0, so the first click on column 1 flips to ascending.
  auto o = s.Click(cols, 1);
  EXPECT_EQ(o.key, 0);
  EXPECT_TRUE(o.ascending);
  o = s.Click(cols, 1);
  EXPECT_FALSE(o.ascending);
  o = s.Click(cols, 0);
  EXPECT_EQ(o.key, -1);
  EXPECT_TRUE(o.ascending);
  EXPECT_EQ(o.compare, CompareKind::Text);
  o = s.Click(cols, 2);
  EXPECT_EQ(o.key, 1);
  EXPECT_TRUE(o.ascending);
  EXPECT_EQ(o.compare, CompareKind::Number);
}

TEST(DetailsSortState, OwnerProcessIdTakesTheLastComparison) {
  const auto threads = PageColumns(DetailsPage::Threads, true);
  const auto modules = PageColumns(DetailsPage::Modules, true);
  {
    DetailsSort s;  // nothing chosen yet: rows by caption text
    const auto o = s.Click(threads, 4);
    EXPECT_EQ(o.key, 3);
    EXPECT_FALSE(o.compare.has_value());
    EXPECT_LT(DetailsSort::Compare(o, "a", "B"), 0);
  }
  {
    DetailsSort s;
    s.Click(threads, 1);  // "BasePri": text
    EXPECT_EQ(s.Click(threads, 4).compare, CompareKind::Text);
    s.Click(threads, 0);  // "ThreadID": number
    EXPECT_EQ(s.Click(threads, 4).compare, CompareKind::Number);
  }
  {
    // The last choice is the window's, whatever page it was made on.
    DetailsSort s;
    s.Click(modules, 9);  // "ExePath": text
    EXPECT_EQ(s.Click(threads, 4).compare, CompareKind::Text);
  }
}

TEST(DetailsSortState, NumberColumnSortsNumerically) {
  DetailsSort s;
  const auto o = s.Click(PageColumns(DetailsPage::Modules, true), 2);  // "BaseSize in bytes"
  std::vector<std::string> sizes = {"100", "99", "4096", "1000", "8"};
  std::sort(sizes.begin(), sizes.end(),
            [&](const std::string& a, const std::string& b) { return DetailsSort::Compare(o, a, b) < 0; });
  EXPECT_EQ(sizes, (std::vector<std::string>{"8", "99", "100", "1000", "4096"}));
}

TEST(DetailsFigures, MegabytesRoundHalvesToEven) {
  constexpr uint64_t MB = 1048576;
  const struct {
    uint64_t bytes, mb;
  } cases[] = {
      {0, 0},
      {MB / 2 - 1, 0},
      {MB / 2, 0},  // 0.5 -> 0
      {MB / 2 + 1, 1},
      {MB + MB / 2, 2},      // 1.5 -> 2
      {2 * MB + MB / 2, 2},  // 2.5 -> 2
      {3 * MB + MB / 2, 4},  // 3.5 -> 4
      {3 * MB + MB / 2 - 1, 3},
      {0xFFFFFFFFull, 4096},  // 4095.99...
      {2047 * MB + MB / 2, 2048},
      {255 * MB, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundedMegabytes(c.bytes), c.mb) << c.bytes;
}

TEST(DetailsFigures, SystemInfoTexts) {
  constexpr uint64_t MB = 1048576;
  const SystemInfoTexts t = FormatSystemInfo(SystemFigures{4096, 37, 512 * MB + MB / 2, 123456789, 1536 * MB,
                                                           1535 * MB + MB / 2, 2047 * MB + 3 * MB / 4, 7 * MB});
  EXPECT_EQ(t.pageSize, "4096 byte");
  EXPECT_EQ(t.memLoad, "37 %");
  EXPECT_EQ(t.totalPhys, "512 Mbyte");
  EXPECT_EQ(t.availPhys, "123456789 byte");  // in bytes, unlike the others
  EXPECT_EQ(t.totalPageFile, "1536 Mbyte");
  EXPECT_EQ(t.availPageFile, "1536 Mbyte");
  EXPECT_EQ(t.totalVirtual, "2048 Mbyte");
  EXPECT_EQ(t.availVirtual, "7 Mbyte");
}

TEST(DetailsFigures, ProcessInfoByFamily) {
  const ProcessInfoTexts nt = ProcessInfoFromNative(0x1A4, 0x20, 7, 8);
  EXPECT_EQ(nt.size, "0");
  EXPECT_EQ(nt.usage, "0");
  EXPECT_EQ(nt.processId, "000001A4");
  EXPECT_EQ(nt.defaultHeapId, "0");
  EXPECT_EQ(nt.moduleId, "0");
  EXPECT_EQ(nt.countThreads, "7");
  EXPECT_EQ(nt.parentId, "00000020");
  EXPECT_EQ(nt.prioritet, "8");
  EXPECT_EQ(nt.flag, "0");

  const ProcessRecordFields rec{296, 1, 0xFFF3A1C5u, 0x00530000, 0x2B, 3, 0xFFFE0001u, -2, 0x10};
  for (const AddressWidth w : {kAddress32, kAddress64}) {
    const ProcessInfoTexts x = ProcessInfoFrom9x(rec, w);
    EXPECT_EQ(x.size, "296");
    EXPECT_EQ(x.usage, "1");
    EXPECT_EQ(x.processId, "FFF3A1C5");
    EXPECT_EQ(x.defaultHeapId, w.bits == 32 ? "00530000" : "0000000000530000");
    EXPECT_EQ(x.moduleId, "0000002B");
    EXPECT_EQ(x.countThreads, "3");
    EXPECT_EQ(x.parentId, "FFFE0001");
    EXPECT_EQ(x.prioritet, "-2");  // signed
    EXPECT_EQ(x.flag, "16");
  }
}

TEST(DetailsFigures, ThreadPriorityLevels) {
  const auto levels = ThreadPriorityLevels();
  ASSERT_EQ(levels.size(), 7u);
  const int expected[] = {-15, -2, -1, 0, 1, 2, 15};
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].level, expected[i]);
    EXPECT_EQ(ThreadPriorityIndex(expected[i]), static_cast<int>(i));
  }
  EXPECT_STREQ(levels[2].caption, "BELOW NORMAL");
  EXPECT_STREQ(levels[6].name, "miThTimeCritical");
  for (int other : {-16, -3, 3, 14, 16, 0x7FFFFFFF}) EXPECT_EQ(ThreadPriorityIndex(other), -1) << other;
}

}  // namespace
}  // namespace ts::details
