#include "app/process_rows.h"

#include <gtest/gtest.h>

#include <set>

namespace ts::app {
namespace {

// A fake file system: only the listed paths exist as files.
FileExistsFn Files(std::set<std::string> files) {
  return [files = std::move(files)](const std::string& p) { return files.count(p) != 0; };
}

TEST(ProcessRows, PathRules) {
  const std::string sys = "C:\\Windows\\system32";
  // A module whose name also exists in the system directory shows that path,
  // even when its own image lies elsewhere.
  EXPECT_EQ(ProcessRowPath(sys, "D:\\tools\\cmd.exe", Files({sys + "\\cmd.exe", "D:\\tools\\cmd.exe"})),
            sys + "\\cmd.exe");
  EXPECT_EQ(ProcessRowPath(sys, "D:\\tools\\app.exe", Files({"D:\\tools\\app.exe"})), "D:\\tools\\app.exe");
  // A native name that names no file is shown unchanged.
  EXPECT_EQ(ProcessRowPath(sys, "\\SystemRoot\\System32\\smss.exe", Files({})), "\\SystemRoot\\System32\\smss.exe");

  EXPECT_EQ(DriverRowPath(sys, "\\SystemRoot\\System32\\ntoskrnl.exe", Files({sys + "\\ntoskrnl.exe"})),
            sys + "\\ntoskrnl.exe");
  EXPECT_EQ(DriverRowPath(sys, "\\SystemRoot\\System32\\drivers\\ndis.sys", Files({sys + "\\Drivers\\ndis.sys"})),
            sys + "\\Drivers\\ndis.sys");
  // The system directory wins over Drivers.
  EXPECT_EQ(DriverRowPath(sys, "x.sys", Files({sys + "\\x.sys", sys + "\\Drivers\\x.sys"})), sys + "\\x.sys");
  EXPECT_EQ(DriverRowPath(sys, "\\??\\C:\\odd\\y.sys", Files({})), "\\??\\C:\\odd\\y.sys");
}

TEST(ProcessRows, SortClicks) {
  ColumnSort s;
  // Start values: the first click on either column sorts ascending.
  ASSERT_TRUE(ColumnSorts(0));
  s.Click(0);
  EXPECT_EQ(s.column, -1);
  EXPECT_TRUE(s.ascending);
  s.Click(0);
  EXPECT_FALSE(s.ascending);
  ASSERT_TRUE(ColumnSorts(1));
  s.Click(1);
  EXPECT_EQ(s.column, 0);
  EXPECT_TRUE(s.ascending);
  // The third column sorts nothing; the others all do.
  EXPECT_FALSE(ColumnSorts(2));
  for (int column : {0, 1, 3, 4}) EXPECT_TRUE(ColumnSorts(column)) << column;

  ColumnSort fresh;
  fresh.Click(1);
  EXPECT_TRUE(fresh.ascending);

  EXPECT_LT(CompareRowTexts(s, "Alpha", "beta"), 0);
  s.ascending = false;
  EXPECT_GT(CompareRowTexts(s, "Alpha", "beta"), 0);
  EXPECT_EQ(CompareRowTexts(s, "ABC", "abc"), 0);
}

TEST(ProcessRows, PopupStates) {
  const PopupState none = ComputePopupState(0, std::nullopt);
  EXPECT_FALSE(none.kill || none.extractIcon || none.dump || none.info || none.copyPath || none.windows ||
               none.objectTree || none.prioritet);
  EXPECT_TRUE(none.newItem && none.peInfo);

  const PopupState one = ComputePopupState(1, kHighPriority);
  EXPECT_TRUE(one.kill && one.extractIcon && one.dump && one.info && one.copyPath && one.windows &&
              one.objectTree && one.prioritet);
  EXPECT_EQ(one.checkPriority, kHighPriority);

  // A class that is not one of the four leaves the radio group as it was.
  const PopupState odd = ComputePopupState(1, 0x4000u);
  EXPECT_TRUE(odd.prioritet);
  EXPECT_EQ(odd.checkPriority, 0u);

  // Cannot be opened or reads 0: the priority submenu is disabled.
  EXPECT_FALSE(ComputePopupState(1, std::nullopt).prioritet);

  const PopupState two = ComputePopupState(2, kNormalPriority);
  EXPECT_TRUE(two.kill && two.prioritet);
  EXPECT_FALSE(two.extractIcon || two.dump || two.info || two.windows || two.objectTree || two.copyPath);
}

TEST(ProcessRows, Figures) {
  EXPECT_EQ(CountText(0), "Count: 0");
  EXPECT_EQ(CountText(123), "Count: 123");
  EXPECT_EQ(TotalPhysText(1024ull * 1024 * 1024), "Available memory: 1048576 KB");
  EXPECT_EQ(TotalPhysText(1536), "Available memory: 2 KB");    // 1.5 -> 2 (even)
  EXPECT_EQ(TotalPhysText(2560), "Available memory: 2 KB");    // 2.5 -> 2 (even)
  EXPECT_EQ(TotalPhysText(2561), "Available memory: 3 KB");
  EXPECT_EQ(MemoryLoadText(1000, 250), "Memory load: 75 %");
  EXPECT_EQ(MemoryLoadText(1000, 995), "Memory load: 1 %");    // 0.5 -> 1
  EXPECT_EQ(MemoryLoadText(0, 0), "Memory load: 0 %");
  EXPECT_EQ(VersionText(0x00010002, 0x00030004), "1.2.3.4");
  EXPECT_EQ(VersionText(0xFFFF0000, 0x0000FFFF), "65535.0.0.65535");
}

}  // namespace
}  // namespace ts::app
