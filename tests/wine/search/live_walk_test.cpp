// The search walk over the live memory source of the fixture target.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ansi_case.h"
#include "fixtures/target/fixture_info.h"
#include "platform/memory.h"
#include "platform/process_memory_source.h"
#include "search/scanner.h"
#include "wine/support/fixture_process.h"

namespace ts {
namespace {

using platform::ProcessMemorySource;
using Hits = std::vector<uint64_t>;

struct HitFrame : SearchFrame {
  Hits hits;
  void AddWatch(uint64_t address, bool, const std::string&) override { hits.push_back(address); }
};

TEST(LiveSource, HighestAddressIsTheSystemsHighestApplicationAddress) {
  test::FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const auto source = ProcessMemorySource::Open(fx.pid());
  ASSERT_TRUE(source);
  SYSTEM_INFO si{};
  ::GetSystemInfo(&si);
  EXPECT_EQ(source->HighestAddress(),
            static_cast<uint64_t>(reinterpret_cast<uintptr_t>(si.lpMaximumApplicationAddress)));
  RegionInfo info;
  EXPECT_TRUE(source->Query(source->HighestAddress(), info));
  EXPECT_FALSE(source->Query(source->HighestAddress() + 1, info));
}

// A value written across a page boundary of the target's planted block is
// found once by every variant, the plain one walking the whole user space.
TEST(LiveWalk, EveryVariantFindsAValueAcrossAPageBoundary) {
  test::FixtureProcess fx;
  ASSERT_TRUE(fx.ok()) << fx.error();
  const std::string value = "Engine across 9Q";  // only the test holds it besides the target
  const uint64_t at = fx.plant_block_address() + 0x1000 - 5;
  ASSERT_TRUE(platform::WriteProcessMemory(fx.handle(), static_cast<uintptr_t>(at), value.data(),
                                           value.size()));
  const auto source = ProcessMemorySource::Open(fx.pid());
  ASSERT_TRUE(source);
  const ModuleList modules{{0x10000, source->HighestAddress() - 0x10000, "everything"}};
  const ProtectSelection sel;
  SearchEnvironment env;
  env.modules = &modules;
  env.pageSize = platform::PageSize();
  env.upper = &Cp1252Upper();
  env.protects = &sel;
  SearchRequest r;
  r.Value = value;
  r.CaseSensitive = false;
  r.StartAddress = 0;
  r.FinishAddress = kEditionAddress.mask;

  HitFrame plain, optimizing, fast;
  EXPECT_EQ(SearchPlain(*source, r, env, plain), 1u);
  EXPECT_EQ(plain.hits, Hits{at});
  EXPECT_EQ(SearchOptimized(*source, r, env, optimizing), 1u);
  EXPECT_EQ(optimizing.hits, Hits{at});
  SearchResults results;
  EXPECT_EQ(SearchSuperFast(*source, r, env, fast, results), 1u);
  ASSERT_EQ(results.Count(), 1u);
  EXPECT_EQ(results.At(0).Address, at);
}

}  // namespace
}  // namespace ts
