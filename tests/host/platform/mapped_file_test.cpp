// The host's whole-file view, behind the same interface as Windows'.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "host/temp_folder.h"
#include "platform/mapped_file.h"

namespace ts::platform {
namespace {

class MappedFileTest : public test::TempFolderTest {
 protected:
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(MappedFileTest, ReadOnlyHoldsTheWholeFileUntilReset) {
  std::string bytes(200000, 'x');
  bytes[199999] = 'y';
  MappedFile view = MappedFile::OpenReadOnly(Write("a.bin", bytes));
  ASSERT_TRUE(view);
  ASSERT_EQ(view.Bytes().size(), bytes.size());
  EXPECT_EQ(view.Bytes()[0], 'x');
  EXPECT_EQ(view.Bytes()[199999], 'y');
  EXPECT_EQ(view.address(), reinterpret_cast<uintptr_t>(view.view()));
  view.reset();
  EXPECT_FALSE(view);
  EXPECT_TRUE(view.Bytes().empty());
  EXPECT_EQ(view.view(), nullptr);
}

TEST_F(MappedFileTest, ReadWriteViewChangesTheFile) {
  const std::string path = Write("a.bin", "0123456789abcdef");
  {
    MappedFile m = MappedFile::OpenReadWrite(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.size(), 16u);
    std::memcpy(static_cast<char*>(m.view()) + 2, "XY", 2);
  }
  EXPECT_EQ(Read(path), "01XY456789abcdef");
}

TEST_F(MappedFileTest, FilesThatCannotBeMappedFail) {
  const std::string cases[] = {Write("empty.bin", ""), (dir_ / "missing.bin").string(),
                               dir_.string()};
  for (const std::string& path : cases) {
    EXPECT_FALSE(MappedFile::OpenReadOnly(path)) << path;
    EXPECT_FALSE(MappedFile::OpenReadWrite(path)) << path;
    EXPECT_TRUE(MappedFile::OpenReadOnly(path).Bytes().empty()) << path;
  }
}

TEST_F(MappedFileTest, MovedViewKeepsTheBytesAndLeavesTheOtherEmpty) {
  MappedFile a = MappedFile::OpenReadOnly(Write("a.bin", "MZ"));
  ASSERT_TRUE(a);
  MappedFile b = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_TRUE(a.Bytes().empty());
  ASSERT_TRUE(b);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Bytes().data()), b.size()), "MZ");
  // Assigning over an open view closes it and takes the other's.
  MappedFile c = MappedFile::OpenReadOnly(Write("c.bin", "PE"));
  c = std::move(b);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Bytes().data()), c.size()), "MZ");
}

}  // namespace
}  // namespace ts::platform
