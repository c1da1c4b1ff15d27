#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <windows.h>

#include "platform/handles.h"
#include "platform/mapped_file.h"
#include "wine/support/live_handles.h"

namespace ts::platform {
namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    char name[MAX_PATH] = {};
    ASSERT_NE(GetTempFileNameA(dir, "tsm", 0, name), 0u);
    path_ = name;
    Write("0123456789abcdef");
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }

  void Write(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string path_;
};

TEST_F(MappedFileTest, ReadWriteViewChangesTheFile) {
  const auto counts = test::CurrentLiveCounts();
  {
    MappedFile m = MappedFile::OpenReadWrite(path_);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.size(), 16u);
    EXPECT_EQ(LiveHandles(HandleKind::View), counts.counts[static_cast<int>(HandleKind::View)] + 1);
    EXPECT_EQ(LiveHandles(HandleKind::Kernel),
              counts.counts[static_cast<int>(HandleKind::Kernel)] + 2);
    EXPECT_EQ(std::memcmp(m.view(), "0123456789", 10), 0);
    std::memcpy(static_cast<char*>(m.view()) + 2, "XY", 2);
    // Shared for writing: the file can be opened again meanwhile.
    EXPECT_TRUE(MappedFile::OpenReadWrite(path_));
  }
  EXPECT_EQ(Read(), "01XY456789abcdef");
  EXPECT_EQ(test::CurrentLiveCounts(), counts);
}

TEST_F(MappedFileTest, ReadOnlyViewGivesTheBytes) {
  MappedFile m = MappedFile::OpenReadOnly(path_);
  ASSERT_TRUE(m);
  EXPECT_EQ(std::string(static_cast<const char*>(m.view()), m.size()), "0123456789abcdef");
  // Its pages refuse writing.
  MEMORY_BASIC_INFORMATION info{};
  VirtualQuery(m.view(), &info, sizeof(info));
  EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
  // A second reader is welcome; a writer is not while only reading is shared.
  EXPECT_TRUE(MappedFile::OpenReadOnly(path_));
  EXPECT_FALSE(MappedFile::OpenReadWrite(path_));
}

TEST_F(MappedFileTest, FailuresLeaveNothingOpenAndKeepTheFailingStepsError) {
  const auto counts = test::CurrentLiveCounts();
  const uintptr_t probe = test::ProbeHandleValue();
  struct Case { const char* what; std::string path; DWORD error; };
  Write("");
  const Case cases[] = {
      {"missing file", path_ + ".missing", ERROR_FILE_NOT_FOUND},
      {"empty file (no mapping of size 0)", path_, ERROR_FILE_INVALID},
      {"a folder", std::string("C:\\windows"), ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    ::SetLastError(0);
    EXPECT_FALSE(MappedFile::OpenReadWrite(c.path)) << c.what;
    EXPECT_EQ(::GetLastError(), c.error) << c.what;
    ::SetLastError(0);
    EXPECT_FALSE(MappedFile::OpenReadOnly(c.path)) << c.what;
    EXPECT_EQ(::GetLastError(), c.error) << c.what;
    EXPECT_EQ(test::CurrentLiveCounts(), counts) << c.what;
    EXPECT_EQ(test::ProbeHandleValue(), probe) << c.what;
  }
}

TEST_F(MappedFileTest, MovedAndResetMappingsCloseOnce) {
  const auto counts = test::CurrentLiveCounts();
  MappedFile a = MappedFile::OpenReadOnly(path_);
  ASSERT_TRUE(a);
  MappedFile b = std::move(a);
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(static_cast<const char*>(b.view())[0], '0');
  b.reset();
  EXPECT_FALSE(b);
  EXPECT_EQ(test::CurrentLiveCounts(), counts);
}

}  // namespace
}  // namespace ts::platform
