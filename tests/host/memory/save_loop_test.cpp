#include "memory/save_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/stop_search.h"
#include "host/fake_address_space.h"

namespace ts::test {
namespace {

using ::testing::ElementsAre;

struct StringSink : SaveSink {
  explicit StringSink(std::string& out, long failAfter) : out(out), failAfter(failAfter) {}
  bool Write(const void* data, size_t size) override {
    if (failAfter-- == 0) return false;
    out.append(static_cast<const char*>(data), size);
    return true;
  }
  std::string& out;
  long failAfter;
};

struct Frame : SaveFrame {
  bool spaceKnown = true;
  uint64_t freeBytes = uint64_t{1} << 40;
  bool canCreate = true;
  long failWriteAfter = -1;
  long stopAtPump = -1;
  long pumps = 0;
  std::string file;
  std::string fileName;
  bool created = false, began = false, ended = false;
  std::vector<uint64_t> progress;
  std::vector<std::string> protects;

  bool FreeSpace(uint64_t& bytes) override {
    bytes = freeBytes;
    return spaceKnown;
  }
  void BeginSave() override { began = true; }
  std::unique_ptr<SaveSink> CreateFile(const std::string& name) override {
    fileName = name;
    if (!canCreate) return nullptr;
    created = true;
    return std::make_unique<StringSink>(file, failWriteAfter);
  }
  void PumpMessages() override {
    if (++pumps == stopAtPump) StopSearch = true;
  }
  void ShowSaveProgress(uint64_t address, uint64_t, uint64_t, const RegionInfo& info) override {
    progress.push_back(address);
    protects.push_back(ProtectName(info.Protect));
  }
  void EndSave() override { ended = true; }
};

struct SaveLoop : ::testing::Test {
  std::unique_ptr<FakeAddressSpace> space = std::make_unique<FakeAddressSpace>(kAddress32);
  MemorySourceOpener open = [this]() -> std::unique_ptr<MemorySource> { return std::move(space); };
  Frame frame;
  void SetUp() override {
    space->AddCommitted(0x10000000, 0x5000, kPageReadOnly, kMemImage);
    for (uint64_t a = 0x10000000; a < 0x10005000; a += 0x1000)
      space->Put(a, std::string(0x1000, static_cast<char>('A' + (a >> 12 & 0xF))));
  }
};

TEST_F(SaveLoop, ModuleInPageChunksWithProgressBeforeEach) {
  EXPECT_EQ(SaveMemory(open, "Mem_lib.dll", 0x10000000, 0x10005000, 0x1000, frame),
            SaveResult::Done);
  EXPECT_EQ(frame.fileName, "Mem_lib.dll");
  ASSERT_EQ(frame.file.size(), 0x5000u);
  EXPECT_EQ(frame.file.substr(0x0FFF, 3), "ABB");
  EXPECT_THAT(frame.progress, ElementsAre(0x10000000, 0x10001000, 0x10002000, 0x10003000,
                                          0x10004000));
  EXPECT_EQ(frame.protects[0], "READONLY");
  EXPECT_TRUE(frame.began && frame.ended);
}

TEST_F(SaveLoop, UnreadablePagesAndHolesBecomeZeros) {
  space->SetUnreadable(0x10002000);
  // From the middle of a page, across the unreadable one, into free memory.
  const uint64_t start = 0x10001800, finish = 0x10005800;
  EXPECT_EQ(SaveMemory(open, "f", start, finish, 0x1000, frame), SaveResult::Done);
  ASSERT_EQ(frame.file.size(), finish - start);
  // Chunks count from the start address; each touching the unreadable page
  // or free memory is read whole or not at all.
  EXPECT_TRUE(frame.file.substr(0, 0x2000) == std::string(0x2000, '\0'));
  EXPECT_TRUE(frame.file.substr(0x2000, 0x1000) ==
              std::string(0x800, 'D') + std::string(0x800, 'E'));
  EXPECT_TRUE(frame.file.substr(0x3000) == std::string(0x1000, '\0'));
  EXPECT_THAT(frame.progress, ElementsAre(0x10001800, 0x10002800, 0x10003800, 0x10004800));
}

TEST_F(SaveLoop, LastChunkIsShortened) {
  EXPECT_EQ(SaveMemory(open, "f", 0x10000000, 0x10001234, 0x1000, frame), SaveResult::Done);
  EXPECT_EQ(frame.file.size(), 0x1234u);
}

TEST_F(SaveLoop, StopEndsAtAChunkBoundaryKeepingWhatWasWritten) {
  frame.stopAtPump = 3;
  EXPECT_EQ(SaveMemory(open, "f", 0x10000000, 0x10005000, 0x1000, frame), SaveResult::Stopped);
  EXPECT_TRUE(frame.file == std::string(0x1000, 'A') + std::string(0x1000, 'B'));
  EXPECT_TRUE(frame.ended);
}

TEST_F(SaveLoop, StopFlagIsClearedAtTheStart) {
  StopSearch = true;
  EXPECT_EQ(SaveMemory(open, "f", 0x10000000, 0x10001000, 0x1000, frame), SaveResult::Done);
}

// A finish at or below the start is refused before the process is opened
// and before any file is made: equal bounds, a finish below, and the end of
// the highest page, which wraps to 0, at each width.
TEST_F(SaveLoop, AFinishNotAboveTheStartIsRefusedWithoutAFile) {
  struct Case { AddressWidth width; uint64_t start, finish; };
  const Case cases[] = {
      {kAddress32, 0x10000000, 0x10000000},
      {kAddress32, 0x10001000, 0x10000000},
      {kAddress32, 0xFFFFF000, kAddress32.Wrap(0xFFFFF000 + 0x1000)},
      {kAddress64, 0xFFFFFFFFFFFFF000, kAddress64.Wrap(0xFFFFFFFFFFFFF000 + 0x1000)},
      {kAddress64, 0x7FFE0000, 0x10000},
  };
  for (const Case& c : cases) {
    bool opened = false;
    const MemorySourceOpener probe = [&]() -> std::unique_ptr<MemorySource> {
      opened = true;
      auto s = std::make_unique<FakeAddressSpace>(c.width);
      s->AddCommitted(c.start, 0x1000);
      return s;
    };
    Frame f;
    f.freeBytes = ~uint64_t{0};
    EXPECT_EQ(SaveMemory(probe, "f", c.start, c.finish, 0x1000, f), SaveResult::BadRange)
        << std::hex << c.start << "-" << c.finish;
    EXPECT_FALSE(opened);
    EXPECT_FALSE(f.created);
    EXPECT_FALSE(f.began);
  }
  EXPECT_STREQ(kBadSaveRangeText, "The finish address must be above the start address.");
}

TEST_F(SaveLoop, ProcessClosedCreatesNoFile) {
  const MemorySourceOpener closed = [] { return std::unique_ptr<MemorySource>(); };
  EXPECT_EQ(SaveMemory(closed, "f", 0x10000000, 0x10001000, 0x1000, frame),
            SaveResult::ProcessClosed);
  EXPECT_FALSE(frame.created);
}

TEST_F(SaveLoop, FreeSpaceIsCheckedAgainstTheUnsignedDifference) {
  struct Row {
    uint64_t start, finish, free;
    bool known;
    SaveResult want;
  };
  const Row rows[] = {
      {0x10000000, 0x10005000, 0x5000, true, SaveResult::Done},
      {0x10000000, 0x10005000, 0x4FFF, true, SaveResult::NoDiskSpace},
      {0x10000000, 0x10005000, uint64_t{1} << 40, false, SaveResult::NoDiskSpace},
      // finish below start: refused whatever is free
      {0x10001000, 0x10000000, 0xFFFFEFFF, true, SaveResult::BadRange},
      {0x10001000, 0x10000000, 0xFFFFF000, true, SaveResult::BadRange},
  };
  for (const Row& r : rows) {
    FakeAddressSpace s(kAddress32);
    s.AddCommitted(0x10000000, 0x5000);
    auto owned = std::make_unique<FakeAddressSpace>(std::move(s));
    const MemorySourceOpener o = [&]() -> std::unique_ptr<MemorySource> { return std::move(owned); };
    Frame f;
    f.freeBytes = r.free;
    f.spaceKnown = r.known;
    EXPECT_EQ(SaveMemory(o, "f", r.start, r.finish, 0x1000, f), r.want) << std::hex << r.free;
    EXPECT_EQ(f.created, r.want == SaveResult::Done);
    EXPECT_TRUE(f.file.empty() || r.finish > r.start) << "finish below start leaves the file empty";
  }
}

TEST_F(SaveLoop, CannotCreateAndFailedWriteEndTheSave) {
  frame.canCreate = false;
  EXPECT_EQ(SaveMemory(open, "x:\\f", 0x10000000, 0x10005000, 0x1000, frame),
            SaveResult::CannotCreate);
  EXPECT_TRUE(frame.began && frame.ended);

  Frame full;
  full.failWriteAfter = 2;
  auto s = std::make_unique<FakeAddressSpace>(kAddress32);
  s->AddCommitted(0x10000000, 0x5000);
  const MemorySourceOpener o = [&]() -> std::unique_ptr<MemorySource> { return std::move(s); };
  EXPECT_EQ(SaveMemory(o, "f", 0x10000000, 0x10005000, 0x1000, full), SaveResult::WriteFailed);
  EXPECT_EQ(full.file.size(), 0x2000u);
  EXPECT_TRUE(full.ended);
}

}  // namespace
}  // namespace ts::test
