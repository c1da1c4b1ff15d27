// Result sets: addresses of every distance come back in order, by index and
// by block; the values and first values beside them; the bytes they cost.
#include "scan/result_set.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ts::scan {
namespace {

TEST(ResultSet, AddressesOfEveryDistanceComeBack) {
  std::mt19937_64 rng(3);
  // Distances that need 1, 2, 4 and 8 bytes: a block of each alone (the
  // largest at a width's edge), then mixed inside blocks.
  const uint64_t steps[] = {1, 4, 255, 256, 65535, 65536, 0xFFFFFFFFull, 0x100000000ull, 0x123456789Aull};
  std::vector<uint64_t> addresses;
  uint64_t a = 0x1000;
  for (int i = 0; i < 1000; ++i) {
    addresses.push_back(a);
    a += i < 9 * 64 ? steps[i / 64] : i < 700 ? 4 : steps[rng() % 9];
  }
  for (bool keepFirst : {false, true}) {
    ResultWriter w(ValueKind::UInt32, 4, 4, keepFirst);
    for (uint32_t i = 0; i < addresses.size(); ++i) {
      const uint64_t v = i * 7, f = i * 11;  // the low 4 bytes are added
      w.Add(addresses[i], reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&f));
    }
    auto set = w.Finish();
    ASSERT_EQ(set->Count(), addresses.size());
    for (uint32_t i = 0; i < addresses.size(); ++i) {
      ASSERT_EQ(set->Address(i), addresses[i]) << i;
      uint32_t v, f;
      std::memcpy(&v, set->Value(i), 4);
      std::memcpy(&f, set->First(i), 4);
      ASSERT_EQ(v, i * 7);
      ASSERT_EQ(f, keepFirst ? i * 11 : i * 7);
    }
    uint64_t block[ResultSet::kBlock];
    size_t total = 0;
    for (size_t b = 0; b < set->BlockCount(); ++b) {
      const size_t n = set->DecodeBlock(b, block);
      ASSERT_EQ(set->BlockAddress(b), addresses[total]);
      for (size_t k = 0; k < n; ++k) ASSERT_EQ(block[k], addresses[total + k]);
      total += n;
    }
    EXPECT_EQ(total, addresses.size());
  }
}

TEST(ResultSet, DenseFourByteCandidatesCostAtMostTwelveBytes) {
  // Every other aligned slot, values and first values kept: about 9.3 bytes.
  ResultWriter w(ValueKind::Int32, 4, 4, true);
  const uint64_t v = 1;
  const uint64_t n = 200000;
  for (uint64_t i = 0; i < n; ++i)
    w.Add(0x400000 + i * 8, reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v));
  auto set = w.Finish();
  const double each = double(set->MemoryBytes()) / double(n);
  EXPECT_LE(each, 12.0);
  EXPECT_GE(each, 9.0);  // the values are really held
}

}  // namespace
}  // namespace ts::scan
