#include "search/buffer_scan.h"

#include <gtest/gtest.h>

#include <random>

#include "base/convert.h"

namespace ts {
namespace {

// Upper-casing that folds `n` bytes onto 'A' (besides 'a'): sets of first
// bytes larger than the vector path takes.
UpperTable FoldingOnto(unsigned n) {
  UpperTable t = Cp1252Upper();
  for (unsigned k = 0; k < n; ++k) t[0xF0 + k] = 'A';
  return t;
}

// Both vector widths, and the table scan of the rest.
class CandidateFinderWidth : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { AllowWideScan(GetParam()); }
  void TearDown() override { AllowWideScan(true); }
};

TEST_P(CandidateFinderWidth, FindsEveryOffsetABruteForceScanMatches) {
  std::mt19937_64 rng(7);
  const UpperTable tables[] = {Cp1252Upper(), FoldingOnto(1), FoldingOnto(2), FoldingOnto(9)};
  const char alphabet[] = {'a', 'A', 'b', 'B', '\xF0', '\xF1', '\xF5', '\xE0', '\xC0', 'x'};
  size_t matches = 0;
  for (int round = 0; round < 400; ++round) {
    const UpperTable& upper = tables[rng() % std::size(tables)];
    std::string value;
    for (size_t n = 1 + rng() % 5; n > 0; --n) value += alphabet[rng() % 5];
    const bool isString = rng() % 3 != 0;
    const bool caseSensitive = rng() % 2 == 0;
    const SearchPattern p = MakeSearchPattern(
        isString ? value : std::string("0A"), isString, caseSensitive, upper);
    std::string buf(rng() % 300, '\0');
    for (char& c : buf) c = alphabet[rng() % std::size(alphabet)];
    const auto* b = reinterpret_cast<const unsigned char*>(buf.data());
    const CandidateFinder finder(p);
    const size_t from = buf.empty() ? 0 : rng() % buf.size();
    const size_t end = from + (buf.size() > from ? rng() % (buf.size() - from + 1) : 0);

    std::vector<size_t> want, got;
    for (size_t i = from; i < end; ++i)
      if (IsFirstByte(p, b[i]) && MatchAt(p, b, buf.size(), i)) want.push_back(i);
    for (size_t i = finder.Next(b, from, end, buf.size()); i < end;
         i = finder.Next(b, i + 1, end, buf.size()))
      if (MatchAt(p, b, buf.size(), i)) got.push_back(i);
    ASSERT_EQ(got, want) << "round " << round;
    matches += want.size();
  }
  EXPECT_GT(matches, 200u);
}

INSTANTIATE_TEST_SUITE_P(Vectors, CandidateFinderWidth, testing::Bool(),
                         [](const auto& info) { return info.param ? "Wide" : "Narrow"; });

TEST(SearchPattern, ValueTextFirstByteAndBytes) {
  const struct {
    const char* value;
    bool isString, caseSensitive;
    std::string bytes, report;
  } rows[] = {
      {"abc", true, true, "abc", "abc"},
      {"abc", true, false, "ABC", "ABC"},
      {"ABC", false, false, std::string("\x0A\xBC", 2), "ABC"},
      {"0ABC", false, true, std::string("\x0A\xBC", 2), "0ABC"},
      {"00", false, true, std::string(1, '\0'), "00"},
  };
  for (const auto& r : rows) {
    const SearchPattern p = MakeSearchPattern(r.value, r.isString, r.caseSensitive, Cp1252Upper());
    EXPECT_EQ(p.bytes, r.bytes) << r.value;
    EXPECT_EQ(p.reportValue, r.report) << r.value;
    EXPECT_EQ(p.first, static_cast<unsigned char>(r.bytes[0])) << r.value;
  }
  EXPECT_THROW(MakeSearchPattern("12 34", false, true, Cp1252Upper()), EConvertError);
}

TEST(MatchAt, ValueMustFitInTheBuffer) {
  const SearchPattern p = MakeSearchPattern("abc", true, true, Cp1252Upper());
  const auto* b = reinterpret_cast<const unsigned char*>("xxabcab");
  EXPECT_TRUE(MatchStringAt(p, b, 7, 2));
  EXPECT_FALSE(MatchStringAt(p, b, 4, 2));
  EXPECT_FALSE(MatchStringAt(p, b, 7, 5));
}

}  // namespace
}  // namespace ts
