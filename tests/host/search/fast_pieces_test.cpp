// The region-sized variants read regions in bounded, overlapping pieces;
// they must find exactly what one read of the whole region finds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "base/hex_text.h"
#include "host/search/search_frame_recorder.h"

namespace ts::test {
namespace {

constexpr char kAlphabet[] = {'a', 'b', 'A', 'B', '\x0A', '\xBC', '\xE0', '\xC0'};

struct RandomSpace {
  FakeAddressSpace space{kAddress32};
  ModuleList modules;
  uint64_t end = 0;
  bool holes = false;  // an unreadable page inside a committed region
};

RandomSpace MakeSpace(std::mt19937_64& rng) {
  RandomSpace r;
  const uint32_t protects[] = {kPageReadOnly, kPageReadWrite, kPageReadWrite | kPageGuard,
                               kPageExecuteRead, kPageNoAccess};
  uint64_t at = 0x00400000;
  const int regions = 1 + static_cast<int>(rng() % 5);
  for (int i = 0; i < regions; ++i) {
    const uint64_t size = 0x1000 * (1 + rng() % 6);
    if (rng() % 4 == 0) {
      r.space.AddRegion(at, size, kMemReserve, 0);
    } else {
      r.space.AddCommitted(at, size, protects[rng() % std::size(protects)]);
      unsigned char* p = r.space.Data(at);
      for (uint64_t k = 0; k < size; ++k) p[k] = static_cast<unsigned char>(kAlphabet[rng() % 8]);
      if (rng() % 5 == 0) {
        r.space.SetUnreadable(at + 0x1000 * (rng() % (size / 0x1000)));
        r.holes = true;
      }
    }
    at += size;
    if (rng() % 3 == 0) at += 0x1000;  // a free gap
  }
  r.end = at;
  r.modules.push_back({0x00400000, at - 0x00400000, "all.dll"});
  return r;
}

SearchRequest MakeRequest(std::mt19937_64& rng, uint64_t end) {
  SearchRequest q;
  std::string bytes;
  const size_t n = 1 + rng() % 6;
  for (size_t i = 0; i < n; ++i) bytes += kAlphabet[rng() % 8];
  q.IsString = rng() % 2 == 0;
  q.Value = q.IsString ? bytes : StrToHexText(bytes);
  q.CaseSensitive = rng() % 2 == 0;
  q.StopOnFirst = rng() % 4 == 0;
  q.StartAddress = 0x00400000 + (rng() % 3 == 0 ? rng() % 0x1000 : 0);
  q.FinishAddress = rng() % 3 == 0 ? 0x00400000 + rng() % (end - 0x00400000) : 0xFFFFFFFF;
  return q;
}

// The optimizing variant reports its hits at once: a hole inside a region
// keeps the hits of the pieces before it, so it is compared without holes.
TEST(RegionPieces, FindExactlyWhatOneWholeReadFinds) {
  std::mt19937_64 rng(20261215);
  constexpr uint32_t kFastProtects = kPageReadOnly | kPageReadWrite;
  size_t totalHits = 0;
  for (int round = 0; round < 300; ++round) {
    RandomSpace r = MakeSpace(rng);
    const SearchRequest q = MakeRequest(rng, r.end);
    const size_t piece = 2 + rng() % 64;
    const Outcome whole = RunSearch(Variant::Optimized, r.space, q, r.modules, kFastProtects);
    const Outcome pieces =
        RunSearch(Variant::SuperFast, r.space, q, r.modules, kFastProtects, piece);
    const Outcome big = RunSearch(Variant::SuperFast, r.space, q, r.modules, kFastProtects);
    ASSERT_EQ(pieces.hits, whole.hits) << "round " << round << " piece " << piece;
    ASSERT_EQ(big.hits, whole.hits) << "round " << round;
    ASSERT_EQ(pieces.values, whole.values) << "round " << round;
    if (!r.holes) {
      const Outcome optPieces =
          RunSearch(Variant::Optimized, r.space, q, r.modules, kFastProtects, piece);
      ASSERT_EQ(optPieces.hits, whole.hits) << "round " << round << " piece " << piece;
    }
    // The plain walk: its pages in pieces, and several pages in one read.
    const Outcome plainWhole = RunSearch(Variant::Plain, r.space, q, r.modules, kFastProtects, 4096);
    const Outcome plainPieces = RunSearch(Variant::Plain, r.space, q, r.modules, kFastProtects, piece);
    const Outcome plainBlocks = RunSearch(Variant::Plain, r.space, q, r.modules, kFastProtects);
    ASSERT_EQ(plainPieces.hits, plainWhole.hits) << "round " << round << " piece " << piece;
    ASSERT_EQ(plainBlocks.hits, plainWhole.hits) << "round " << round;
    totalHits += whole.hits.size();
  }
  EXPECT_GT(totalHits, 1000u) << "the random spaces must hold hits to compare";
}

TEST(RegionPieces, BufferStaysBounded) {
  FakeAddressSpace space(kAddress32);
  space.AddCommitted(0x00400000, 0x100000);
  space.Put(0x004FFFF0, "needle");
  space.Put(0x00400000 + 4093, "needle");  // across the first piece boundary
  const ModuleList modules{{0x00400000, 0x100000, "a.dll"}};
  SearchRequest q;
  q.Value = "needle";
  q.CaseSensitive = true;
  q.StartAddress = 0x00400000;
  q.FinishAddress = 0xFFFFFFFF;
  const Outcome out = RunSearch(Variant::SuperFast, space, q, modules, 0x3FF, 4096);
  EXPECT_THAT(out.hits, ::testing::ElementsAre(0x00400000 + 4093, 0x004FFFF0));
  EXPECT_EQ(space.largestRead, 4096u);
}

}  // namespace
}  // namespace ts::test
