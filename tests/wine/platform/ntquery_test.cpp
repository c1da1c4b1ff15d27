#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "platform/ntquery.h"
#include "platform/process.h"
#include "wine/support/fixture_process.h"
#include "wine/support/wait.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;

std::set<DWORD> ThreadIds(const NtProcessInfo& p) {
  std::set<DWORD> ids;
  for (const auto& t : p.threads) ids.insert(t.thread_id);
  return ids;
}

TEST(NtQuery, ListsTheFixtureWithItsThreadsAndParent) {
  FixtureProcess fx({.threads = 5});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const auto p = FindSystemProcess(fx.pid());
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->thread_count, 6u);
  EXPECT_EQ(p->parent_id, GetCurrentProcessId());
  std::set<DWORD> want{fx.main_thread_id()};
  for (DWORD id : fx.thread_ids()) want.insert(id);
  EXPECT_EQ(ThreadIds(*p), want);
}

TEST(NtQuery, GrowsTheBufferUntilEveryRecordFits) {
  FixtureProcess fx({.threads = 2});
  ASSERT_TRUE(fx.ok()) << fx.error();
  for (size_t initial : {size_t{64}, size_t{1000}, size_t{4096}}) {
    SetNtQueryInitialBytesForTest(initial);
    const auto processes = QuerySystemProcesses();
    SetNtQueryInitialBytesForTest(0);
    ASSERT_TRUE(processes.has_value()) << initial;
    bool found = false;
    for (const auto& p : *processes) {
      if (p.process_id != fx.pid()) continue;
      found = true;
      EXPECT_EQ(p.threads.size(), 3u);
    }
    EXPECT_TRUE(found) << "initial buffer of " << initial << " bytes";
  }
}

// The record of `tid` in the fixture's process record.
std::optional<NtThreadInfo> ThreadRecord(DWORD pid, DWORD tid) {
  const auto p = FindSystemProcess(pid);
  if (!p) return std::nullopt;
  for (const auto& t : p->threads) {
    if (t.thread_id == tid) return t;
  }
  return std::nullopt;
}

TEST(NtQuery, PrioritiesShowInTheRecords) {
  FixtureProcess fx({.threads = 1});
  ASSERT_TRUE(fx.ok()) << fx.error();
  const DWORD tid = fx.thread_ids().at(0);
  const auto normal = ThreadRecord(fx.pid(), tid);
  ASSERT_TRUE(normal.has_value());
  {
    const UniqueHandle t = OpenThread(tid);
    ASSERT_TRUE(t);
    ASSERT_TRUE(SetThreadPriority(t.get(), THREAD_PRIORITY_HIGHEST));
  }
  const auto highest = ThreadRecord(fx.pid(), tid);
  ASSERT_TRUE(highest.has_value());
  EXPECT_EQ(highest->base_priority - normal->base_priority, 2);

  const LONG normal_class = FindSystemProcess(fx.pid())->base_priority;
  {
    const UniqueHandle p = OpenProcess(kProcessSetInformation, fx.pid());
    ASSERT_TRUE(p);
    ASSERT_TRUE(SetPriorityClass(p.get(), HIGH_PRIORITY_CLASS));
  }
  const auto high = FindSystemProcess(fx.pid());
  ASSERT_TRUE(high.has_value());
  EXPECT_GT(high->base_priority, normal_class);
}

// A buffer laid out as the system lays out its records.
class RecordBuffer {
 public:
  static constexpr size_t kProcess = sizeof(void*) == 8 ? 256 : 184;
  static constexpr size_t kThread = sizeof(void*) == 8 ? 80 : 64;
  static constexpr size_t kPid = sizeof(void*) == 8 ? 80 : 68;
  static constexpr size_t kTid = sizeof(void*) == 8 ? 48 : 36;

  // Appends a record; returns its offset.
  size_t Add(uintptr_t pid, std::vector<uintptr_t> tids) {
    const size_t at = bytes_.size();
    bytes_.resize(at + kProcess + tids.size() * kThread);
    Put<uint32_t>(at + 4, static_cast<uint32_t>(tids.size()));
    Put(at + kPid, pid);
    for (size_t i = 0; i < tids.size(); ++i) Put(at + kProcess + i * kThread + kTid, tids[i]);
    if (last_ != npos) Put<uint32_t>(last_, static_cast<uint32_t>(at - last_));
    last_ = at;
    return at;
  }
  template <class T>
  void Put(size_t at, T v) { std::memcpy(bytes_.data() + at, &v, sizeof(v)); }
  std::vector<unsigned char>& bytes() { return bytes_; }

 private:
  static constexpr size_t npos = ~size_t{0};
  std::vector<unsigned char> bytes_;
  size_t last_ = npos;
};

TEST(NtQuery, WalkSkipsTheFirstRecordAndStaysInsideTheBuffer) {
  RecordBuffer b;
  b.Add(0, {0});
  b.Add(100, {101, 102});
  const size_t third = b.Add(200, {201});
  auto parsed = ParseSystemProcesses(b.bytes().data(), b.bytes().size());
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0].process_id, 100u);
  EXPECT_EQ(ThreadIds(parsed[0]), (std::set<DWORD>{101, 102}));
  EXPECT_EQ(parsed[1].process_id, 200u);

  // A thread count beyond the buffer reads only the records inside it.
  b.Put<uint32_t>(third + 4, 1000);
  parsed = ParseSystemProcesses(b.bytes().data(), b.bytes().size());
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[1].thread_count, 1000u);
  EXPECT_EQ(ThreadIds(parsed[1]), (std::set<DWORD>{201}));

  // A next offset pointing past the end stops the walk.
  b.Put<uint32_t>(third, 1u << 30);
  EXPECT_EQ(ParseSystemProcesses(b.bytes().data(), b.bytes().size()).size(), 2u);

  // One record only: nothing is examined.
  RecordBuffer single;
  single.Add(4, {5});
  EXPECT_TRUE(ParseSystemProcesses(single.bytes().data(), single.bytes().size()).empty());
  EXPECT_TRUE(ParseSystemProcesses(nullptr, 0).empty());
}

}  // namespace
}  // namespace ts::platform
