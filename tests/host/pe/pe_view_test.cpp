// The host's read-only view of a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pe/pe_view.h"

namespace ts::pe {
namespace {

namespace fs = std::filesystem;

class PeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pe_view_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir_;
};

TEST_F(PeViewTest, HoldsTheWholeFileUntilClosed) {
  std::string bytes(200000, 'x');
  bytes[199999] = 'y';
  PeView view;
  ASSERT_TRUE(view.OpenView(Write("a.bin", bytes)));
  EXPECT_TRUE(view.IsOpen());
  ASSERT_EQ(view.Bytes().size(), bytes.size());
  EXPECT_EQ(view.Bytes()[199999], 'y');
  view.CloseView();
  EXPECT_FALSE(view.IsOpen());
  EXPECT_TRUE(view.Bytes().empty());
}

TEST_F(PeViewTest, FilesThatCannotBeViewedFailAndCloseTheOldView) {
  PeView view;
  ASSERT_TRUE(view.OpenView(Write("a.bin", "MZ")));
  const std::string cases[] = {Write("empty.bin", ""), (dir_ / "missing.bin").string(),
                               dir_.string()};
  for (const std::string& path : cases) {
    EXPECT_FALSE(view.OpenView(path)) << path;
    EXPECT_FALSE(view.IsOpen()) << path;
  }
}

}  // namespace
}  // namespace ts::pe
