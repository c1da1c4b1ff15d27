#include "search/search_results.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/fake_address_space.h"

namespace ts::test {
namespace {

using ::testing::ElementsAre;

std::vector<uint64_t> Addresses(const SearchResults& r) {
  std::vector<uint64_t> a;
  for (size_t i = 0; i < r.Count(); ++i) a.push_back(r.AddressAt(i));
  return a;
}

TEST(SearchResults, KeepsOrderValueAndKind) {
  SearchResults r;
  r.AddFound(0x3000, "ABC", false);
  r.AddFound(0x1000, "ABC", false);
  r.AddFound(0x2000, "0ABC", true);
  ASSERT_EQ(r.Count(), 3u);
  EXPECT_THAT(Addresses(r), ElementsAre(0x3000, 0x1000, 0x2000));
  EXPECT_EQ(r.At(1).Value, "ABC");
  EXPECT_EQ(r.At(1).IsHex, 0u);
  EXPECT_EQ(r.At(2).Value, "0ABC");
  EXPECT_EQ(r.At(2).IsHex, 1u);
  r.ClearFound();
  EXPECT_TRUE(r.Empty());
}

TEST(SearchResults, QuestionText) {
  EXPECT_EQ(FoundQuestionText(1234), "Found is: 1234\rInsert to ListView ?");
}

struct RefineFixture : ::testing::Test {
  FakeAddressSpace space{kAddress32};
  SearchResults results;
  MemorySourceOpener open = [this] {
    return std::unique_ptr<MemorySource>(new Proxy(space));
  };
  void SetUp() override {
    space.AddCommitted(0x1000, 0x2000);
    space.Put(0x1010, "Hello");
    space.Put(0x1020, "HELLO");
    space.Put(0x1030, "bye..");
    space.Put(0x1040, "\x0A\xBC");
    space.Put(0x1050, "\x0B\xBC");
  }
  // Hands the fake out without giving it away.
  struct Proxy : MemorySource {
    explicit Proxy(FakeAddressSpace& s) : s(s) {}
    AddressWidth Width() const override { return s.Width(); }
    bool Query(uint64_t a, RegionInfo& i) override { return s.Query(a, i); }
    bool Read(uint64_t a, void* b, size_t n) override { return s.Read(a, b, n); }
    FakeAddressSpace& s;
  };
};

TEST_F(RefineFixture, RemovesRecordsThatNoLongerHoldTheValue) {
  for (uint64_t a : {0x1010, 0x1020, 0x1030}) results.AddFound(a, "HELLO", false);
  results.AddFound(0x9000, "HELLO", false);  // unreadable now: stays
  ASSERT_EQ(RefineFound(results, open, "hello", false, Cp1252Upper()), RefineResult::Done);
  EXPECT_THAT(Addresses(results), ElementsAre(0x1010, 0x1020, 0x9000));
  ASSERT_EQ(RefineFound(results, open, "HELLO", true, Cp1252Upper()), RefineResult::Done);
  EXPECT_THAT(Addresses(results), ElementsAre(0x1020, 0x9000));
}

TEST_F(RefineFixture, AnotherLengthRemovesEveryReadableRecord) {
  for (uint64_t a : {0x1010, 0x1020}) results.AddFound(a, "HELLO", false);
  results.AddFound(0x9000, "HELLO", false);
  RefineFound(results, open, "HELL", false, Cp1252Upper());
  EXPECT_THAT(Addresses(results), ElementsAre(0x9000));
}

TEST_F(RefineFixture, HexRecordsCompareTheirBytesWhateverTheDigitCount) {
  results.AddFound(0x1040, "ABC", true);
  results.AddFound(0x1050, "ABC", true);
  results.AddFound(0x1040, "0ABC", true);
  RefineFound(results, open, "ABC", true, Cp1252Upper());
  EXPECT_THAT(Addresses(results), ElementsAre(0x1040, 0x1040));
  RefineFound(results, open, "0ABC", true, Cp1252Upper());
  EXPECT_THAT(Addresses(results), ElementsAre(0x1040, 0x1040));
}

TEST_F(RefineFixture, EachRecordIsComparedByItsOwnKind) {
  results.AddFound(0x1040, "0ABC", true);      // bytes 0A BC
  results.AddFound(0x1010, "HELLO", false);    // text
  RefineFound(results, open, "0ABC", true, Cp1252Upper());
  EXPECT_THAT(Addresses(results), ElementsAre(0x1040));
}

TEST_F(RefineFixture, ProcessClosedChangesNothing) {
  results.AddFound(0x1030, "HELLO", false);
  const MemorySourceOpener closed = [] { return std::unique_ptr<MemorySource>(); };
  EXPECT_EQ(RefineFound(results, closed, "HELLO", true, Cp1252Upper()),
            RefineResult::ProcessClosed);
  EXPECT_EQ(results.Count(), 1u);
}

}  // namespace
}  // namespace ts::test
