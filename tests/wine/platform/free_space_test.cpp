#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "wine/support/wait.h"

namespace ts::platform {
namespace {

// The free bytes the system gives for a folder, read as close to the call
// under test as possible.
uint64_t SystemFree(const char* folder) {
  ULARGE_INTEGER available{};
  EXPECT_TRUE(GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) << folder;
  return available.QuadPart;
}

// A drive letter with no volume behind it, or 0.
char UnusedDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char d = 'Z'; d >= 'D'; --d)
    if (!(drives & (1u << (d - 'A')))) return d;
  return 0;
}

TEST(FreeBytesOfFileVolume, IsTheFreeSpaceOfTheFilesVolume) {
  const std::string dir = test::TestDirectory();
  const std::string name = dir + "\\not_yet_written.dat";
  ASSERT_FALSE(FileExists(name));
  // Other programs write meanwhile: the figure lies between two readings
  // taken around the call, within a margin.
  constexpr uint64_t kMargin = 64ull << 20;
  struct Case {
    std::string fileName;
    std::string folder;
  };
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  const Case cases[] = {
      {name, dir + "\\"},
      {dir + "/slashed.dat", dir + "\\"},
      {"bare_name.dat", cwd},  // no folder: the current one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const uint64_t before = SystemFree(c.folder.c_str());
    uint64_t bytes = 0;
    ASSERT_TRUE(FreeBytesOfFileVolume(c.fileName, bytes));
    const uint64_t after = SystemFree(c.folder.c_str());
    EXPECT_GE(bytes + kMargin, before < after ? before : after);
    EXPECT_LE(bytes, (before > after ? before : after) + kMargin);
    EXPECT_GT(bytes, 0u);
  }
}

TEST(FreeBytesOfFileVolume, FollowsTheFileNotTheCurrentDrive) {
  // With the current folder on another volume than the file, the file's
  // volume counts: a drive without a volume gives no figure although the
  // current drive has one.
  const char drive = UnusedDrive();
  ASSERT_NE(drive, 0);
  uint64_t bytes = 12345;
  EXPECT_FALSE(FreeBytesOfFileVolume(std::string(1, drive) + ":\\dump\\Mem_.dat", bytes));
  EXPECT_EQ(bytes, 12345u) << "no figure is given on failure";
  EXPECT_TRUE(FreeBytesOfFileVolume("Mem_.dat", bytes));
}

TEST(FreeBytesOfFileVolume, AMissingFolderGivesNoFigure) {
  uint64_t bytes = 0;
  EXPECT_FALSE(FreeBytesOfFileVolume(test::TestDirectory() + "\\no_such_folder\\Mem_.dat", bytes));
}

}  // namespace
}  // namespace ts::platform
