#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/region_info.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/process_memory_source.h"
#include "wine/support/fixture_process.h"

namespace ts::platform {
namespace {

using test::FixtureProcess;

class ForeignMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fx_.ok()) << fx_.error();
    process_ = OpenProcess(kProcessAllAccess, fx_.pid());
    ASSERT_TRUE(process_);
  }
  uintptr_t At(size_t offset) const { return fx_.marker_address() + offset; }

  FixtureProcess fx_;
  UniqueHandle process_;
};

TEST_F(ForeignMemory, ReadsTheMarker) {
  unsigned char block[fixture::kMarkerSize] = {};
  ASSERT_TRUE(ReadProcessMemory(process_.get(), At(0), block, sizeof(block)));
  EXPECT_STREQ(reinterpret_cast<const char*>(block), fixture::kMarkerText);
  EXPECT_EQ(std::memcmp(block + fixture::kMarkerBytesOffset, fixture::kMarkerBytes,
                        sizeof(fixture::kMarkerBytes)),
            0);
  int32_t i = 0;
  std::memcpy(&i, block + fixture::kMarkerInt32Offset, sizeof(i));
  EXPECT_EQ(i, fixture::kMarkerInt32);
  double d = 0;
  std::memcpy(&d, block + fixture::kMarkerDoubleOffset, sizeof(d));
  EXPECT_EQ(d, fixture::kMarkerDouble);
}

TEST_F(ForeignMemory, WrittenBytesReadBack) {
  const char text[] = "written by the test";
  ASSERT_TRUE(WriteProcessMemory(process_.get(), At(160), text, sizeof(text)));
  char back[sizeof(text)] = {};
  ASSERT_TRUE(ReadProcessMemory(process_.get(), At(160), back, sizeof(back)));
  EXPECT_STREQ(back, text);
  // Its neighbours are untouched.
  int32_t i = 0;
  ASSERT_TRUE(ReadProcessMemory(process_.get(), At(fixture::kMarkerInt32Offset), &i, sizeof(i)));
  EXPECT_EQ(i, fixture::kMarkerInt32);
}

TEST_F(ForeignMemory, ReadingUnmappedMemoryFails) {
  char c = 0;
  EXPECT_FALSE(ReadProcessMemory(process_.get(), 0, &c, 1));
  EXPECT_FALSE(WriteProcessMemory(process_.get(), 0, &c, 1));
  const UniqueHandle query_only = OpenProcess(kProcessQueryInformation, fx_.pid());
  ASSERT_TRUE(query_only);
  EXPECT_FALSE(ReadProcessMemory(query_only.get(), At(0), &c, 1));
}

TEST_F(ForeignMemory, RegionOfTheMarker) {
  const MEMORY_BASIC_INFORMATION info = VirtualQueryEx(process_.get(), At(0));
  const auto base = reinterpret_cast<uintptr_t>(info.BaseAddress);
  EXPECT_LE(base, At(0));
  EXPECT_GE(base + info.RegionSize, At(fixture::kMarkerSize));
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
  EXPECT_EQ(info.Type, static_cast<DWORD>(MEM_IMAGE));
  EXPECT_TRUE(info.Protect == PAGE_READWRITE || info.Protect == PAGE_WRITECOPY) << info.Protect;

  // A failed query leaves the record zero-filled.
  const UniqueHandle none;
  const MEMORY_BASIC_INFORMATION failed = VirtualQueryEx(none.get(), At(0));
  EXPECT_EQ(failed.RegionSize, 0u);
  EXPECT_EQ(failed.State, 0u);
}

TEST_F(ForeignMemory, ProtectionChangesAndComesBack) {
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtectEx(process_.get(), At(0), PAGE_READONLY, &old));
  EXPECT_EQ(VirtualQueryEx(process_.get(), At(0)).Protect, static_cast<DWORD>(PAGE_READONLY));
  DWORD readonly = 0;
  ASSERT_TRUE(VirtualProtectEx(process_.get(), At(0), old, &readonly));
  EXPECT_EQ(readonly, static_cast<DWORD>(PAGE_READONLY));
  EXPECT_EQ(VirtualQueryEx(process_.get(), At(0)).Protect, old);
  EXPECT_FALSE(VirtualProtectEx(process_.get(), 0, PAGE_READONLY, &old));
}

// The access a handle was granted, as the system's object query reports it.
ACCESS_MASK GrantedAccess(HANDLE handle) {
  struct BasicInformation {
    ULONG Attributes;
    ACCESS_MASK GrantedAccess;
    ULONG Reserved[20];
  } info{};
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  if (query == nullptr || query(handle, 0, &info, sizeof info, nullptr) != 0) return 0;
  return info.GrantedAccess;
}

TEST_F(ForeignMemory, MemorySourceOpensWithTheProgramsAllAccess) {
  const auto source = ProcessMemorySource::Open(fx_.pid());
  ASSERT_TRUE(source);
  // The system adds the limited rights to what was asked (0x1F0FFF gives
  // 0x1F3FFF); the SDK's PROCESS_ALL_ACCESS (0x1FFFFF) gives more.
  const UniqueHandle asked = OpenProcess(kProcessAllAccess, fx_.pid());
  const UniqueHandle sdk(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, fx_.pid()));
  ASSERT_TRUE(asked && sdk);
  EXPECT_EQ(GrantedAccess(source->handle()), GrantedAccess(asked.get()));
  EXPECT_NE(GrantedAccess(source->handle()), GrantedAccess(sdk.get()));
  EXPECT_EQ(GrantedAccess(source->handle()) & kProcessAllAccess, kProcessAllAccess);

  RegionInfo info;
  ASSERT_TRUE(source->Query(At(0), info));
  EXPECT_EQ(info.State, ts::kMemCommit);
  EXPECT_EQ(info.State, static_cast<uint32_t>(MEM_COMMIT));
  EXPECT_EQ(info.Type, ts::kMemImage);
  char text[sizeof fixture::kMarkerText] = {};
  ASSERT_TRUE(source->Read(At(0), text, sizeof text));
  EXPECT_STREQ(text, fixture::kMarkerText);
}

TEST(SystemMemory, PageSizeAndFigures) {
  EXPECT_EQ(PageSize(), 4096u);
  const MemoryFigures m = GlobalMemoryStatus();
  EXPECT_LE(m.memory_load, 100u);
  EXPECT_GT(m.total_phys, 0u);
  EXPECT_LE(m.avail_phys, m.total_phys);
  EXPECT_LE(m.avail_page_file, m.total_page_file);
  EXPECT_GT(m.total_virtual, 0u);
  EXPECT_LE(m.avail_virtual, m.total_virtual);
}

}  // namespace
}  // namespace ts::platform
