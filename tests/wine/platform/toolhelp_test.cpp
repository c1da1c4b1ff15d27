#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/family.h"
#include "platform/toolhelp.h"
#include "platform/wide_text.h"
#include "wine/support/fixture_process.h"
#include "wine/support/names.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;
using test::HasFileName;

// The 9x family's paths, run for real on this system.
class Toolhelp : public ::testing::Test {
 protected:
  void SetUp() override { ForcePlatformFamily(Family::Win9x); }
  void TearDown() override {
    ForceToolhelpMissing(false);
    ForceHeapWalk(std::nullopt);
    InitPlatformFamily();
  }
};

TEST_F(Toolhelp, ProcessWalkListsTheFixtureWithItsThreadCountAndParent) {
  FixtureProcess fx({.threads = 3});
  ASSERT_TRUE(fx.ok()) << fx.error();
  bool ok = false;
  const auto processes = SnapshotProcesses(&ok);
  ASSERT_TRUE(ok);
  const auto it = std::find_if(processes.begin(), processes.end(),
                               [&](const PROCESSENTRY32W& p) { return p.th32ProcessID == fx.pid(); });
  ASSERT_NE(it, processes.end());
  EXPECT_EQ(it->dwSize, sizeof(PROCESSENTRY32W));
  EXPECT_EQ(it->cntThreads, 4u);
  EXPECT_EQ(it->th32ParentProcessID, GetCurrentProcessId());
  EXPECT_TRUE(HasFileName(FromWide(it->szExeFile), fixture::kTargetExe)) << FromWide(it->szExeFile);
}

TEST_F(Toolhelp, ThreadWalkListsExactlyTheFixturesThreads) {
  FixtureProcess fx({.threads = 2});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const auto threads = SnapshotThreads(fx.pid());
  std::set<DWORD> got;
  for (const auto& t : threads) {
    EXPECT_EQ(t.th32OwnerProcessID, fx.pid());
    got.insert(t.th32ThreadID);
  }
  std::set<DWORD> want{fx.main_thread_id()};
  for (DWORD id : fx.thread_ids()) want.insert(id);
  EXPECT_EQ(got, want);
}

TEST_F(Toolhelp, ModuleWalkListsTheProgramAndTheDll) {
  FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const auto modules = SnapshotModules(fx.pid());
  const auto dll = std::find_if(modules.begin(), modules.end(), [](const MODULEENTRY32W& m) {
    return HasFileName(FromWide(m.szModule), fixture::kDllName);
  });
  ASSERT_NE(dll, modules.end());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(dll->modBaseAddr), fx.dll_base());
  EXPECT_EQ(dll->th32ProcessID, fx.pid());
  EXPECT_TRUE(HasFileName(FromWide(dll->szExePath), fixture::kDllName));
  EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const MODULEENTRY32W& m) {
    return HasFileName(FromWide(m.szExePath), fixture::kTargetExe);
  }));
}

HEAPLIST32 HeapList(DWORD pid, ULONG_PTR id) {
  HEAPLIST32 l{};
  l.dwSize = sizeof(l);
  l.th32ProcessID = pid;
  l.th32HeapID = id;
  return l;
}

HEAPENTRY32 HeapBlock(const HEAPLIST32& l, ULONG_PTR address, SIZE_T size, DWORD flags) {
  HEAPENTRY32 e{};
  e.dwSize = sizeof(e);
  e.th32ProcessID = l.th32ProcessID;
  e.th32HeapID = l.th32HeapID;
  e.dwAddress = address;
  e.dwBlockSize = size;
  e.dwFlags = flags;
  return e;
}

// Wine walks no heaps: the walk runs over heaps the test stands in, which
// answer only records whose dwSize is set.
TEST_F(Toolhelp, HeapWalkGivesEveryListWithExactlyItsBlocks) {
  const DWORD pid = GetCurrentProcessId();
  const HEAPLIST32 a = HeapList(pid, 0x10000), empty = HeapList(pid, 0x20000), c = HeapList(pid, 0x30000);
  const std::vector<HeapRows> heaps{
      {a, {HeapBlock(a, 0x10010, 32, LF32_FIXED), HeapBlock(a, 0x10040, 64, LF32_FREE)}},
      {empty, {}},
      {c, {HeapBlock(c, 0x30020, 16, LF32_MOVEABLE)}}};
  ForceHeapWalk(heaps);
  bool ok = false;
  const auto lists = SnapshotHeapLists(pid, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(lists.size(), heaps.size());
  for (size_t i = 0; i < heaps.size(); ++i) {
    EXPECT_EQ(lists[i].th32HeapID, heaps[i].list.th32HeapID) << i;
    const auto blocks = HeapEntries(lists[i]);
    ASSERT_EQ(blocks.size(), heaps[i].blocks.size()) << i;
    for (size_t j = 0; j < blocks.size(); ++j) {
      EXPECT_EQ(blocks[j].dwAddress, heaps[i].blocks[j].dwAddress) << i << "." << j;
      EXPECT_EQ(blocks[j].dwBlockSize, heaps[i].blocks[j].dwBlockSize) << i << "." << j;
      EXPECT_EQ(blocks[j].dwFlags, heaps[i].blocks[j].dwFlags) << i << "." << j;
    }
  }
  // A heap the snapshot does not hold has no blocks.
  EXPECT_TRUE(HeapEntries(HeapList(pid, 0x40000)).empty());
}

TEST_F(Toolhelp, WithoutTheEntriesEveryCallFails) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();
  ForceToolhelpMissing(true);
  EXPECT_FALSE(HasToolhelp());
  EXPECT_FALSE(CreateToolhelp32Snapshot(kSnapProcess, 0));
  bool ok = true;
  EXPECT_TRUE(SnapshotProcesses(&ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_TRUE(SnapshotThreads(fx.pid()).empty());
  EXPECT_TRUE(SnapshotModules(fx.pid()).empty());
  HEAPENTRY32 e{};
  EXPECT_FALSE(platform::Heap32First(&e, fx.pid(), 0));
  ForceToolhelpMissing(false);
  EXPECT_FALSE(SnapshotThreads(fx.pid()).empty());
}

TEST_F(Toolhelp, SnapshotOfAnEndedProcessFails) {
  DWORD pid = 0;
  {
    FixtureProcess fx;
    ASSERT_TRUE(fx.ok()) << fx.error();
    pid = fx.pid();
  }
  bool ok = true;
  EXPECT_TRUE(SnapshotModules(pid, &ok).empty());
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace ts::platform
