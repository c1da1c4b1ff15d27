// Every comparison of every type on one value in a small address space, by
// both ways a next scan runs: over candidates and over a snapshot.
#include "scan/compare.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/fake_address_space.h"
#include "scan/scan_walk.h"
#include "scan_fixture.h"

namespace ts::scan {
namespace {

using K = ValueKind;
using C = Compare;
using scan::test::Cond;
using scan::test::Holds;
using scan::test::ValueBytes;

constexpr uint64_t kBase = 0x10000;
constexpr uint64_t kAt = kBase + 0x40;

const K kNumbers[] = {K::Int8, K::UInt8, K::Int16, K::UInt16, K::Int32, K::UInt32,
                      K::Int64, K::UInt64, K::Float32, K::Float64};

struct Space {
  ts::test::FakeAddressSpace space{kAddress32};
  Space() { space.AddCommitted(kBase, 0x1000); }
  void Set(K kind, const std::string& v) { space.Put(kAt, ValueBytes(kind, v)); }
};

// First scans: the typed comparisons.
struct FirstCase {
  C compare;
  const char* a;
  const char* b;
  const char* value;
  bool match;
};

bool FirstFinds(K kind, const FirstCase& c) {
  Space s;
  s.Set(kind, c.value);
  auto set = FirstScan(s.space, kind, Cond(kind, c.compare, c.a, c.b), ScanOptions{});
  return Holds(*set, kAt);
}

TEST(Compare, FirstScansOfEveryNumberType) {
  const FirstCase common[] = {
      {C::Equal, "5", "", "5", true},        {C::Equal, "5", "", "6", false},
      {C::NotEqual, "5", "", "6", true},     {C::NotEqual, "5", "", "5", false},
      {C::Less, "5", "", "4", true},         {C::Less, "5", "", "5", false},
      {C::Greater, "5", "", "6", true},      {C::Greater, "5", "", "5", false},
      {C::Between, "3", "7", "3", true},     {C::Between, "3", "7", "7", true},
      {C::Between, "3", "7", "8", false},    {C::Between, "3", "7", "2", false},
  };
  for (K kind : kNumbers)
    for (const FirstCase& c : common) {
      SCOPED_TRACE(std::string(KindName(kind)) + " " + std::string(CompareName(c.compare)) + " " + c.a + " " +
                   c.b + " on " + c.value);
      EXPECT_EQ(FirstFinds(kind, c), c.match);
    }
}

TEST(Compare, FirstScansOfSignsWidthsFloatsAndNaN) {
  struct Case {
    K kind;
    FirstCase c;
  } cases[] = {
      {K::Int8, {C::Less, "0", "", "-1", true}},
      {K::UInt8, {C::Greater, "127", "", "200", true}},
      {K::Int8, {C::Greater, "0", "", "0xFF", false}},
      {K::Int16, {C::Between, "-300", "-200", "-250", true}},
      {K::UInt16, {C::Greater, "0x7FFF", "", "0x8000", true}},
      {K::Int32, {C::Less, "-2147483647", "", "-2147483648", true}},
      {K::UInt32, {C::Greater, "1", "", "4294967295", true}},
      {K::Int64, {C::Less, "0", "", "-9223372036854775808", true}},
      {K::UInt64, {C::Greater, "1", "", "0x8000000000000000", true}},
      {K::Int32, {C::Equal, "0x12345678", "", "305419896", true}},
      {K::Int32, {C::Equal, "5", "", "261", false}},  // only the low byte agrees
      {K::Float64, {C::Equal, "12.5", "", "12.46", true}},
      {K::Float64, {C::Equal, "12.5", "", "12.56", false}},
      {K::Float32, {C::Equal, "12.5", "", "12.45", true}},
      {K::Float32, {C::Equal, "12", "", "11.5", true}},
      {K::Float32, {C::Equal, "12", "", "12.5", false}},
      {K::Float64, {C::NotEqual, "12.5", "", "12.52", false}},
      {K::Float64, {C::Less, "12.5", "", "12.46", true}},  // Less: the number itself
      {K::Float64, {C::Between, "1.5", "2.5", "2.5", true}},
      {K::Float64, {C::Between, "1.5", "2.5", "2.51", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " " + std::string(CompareName(c.c.compare)) + " " + c.c.a +
                 " on " + c.c.value);
    EXPECT_EQ(FirstFinds(c.kind, c.c), c.c.match);
  }
  for (K kind : {K::Float32, K::Float64})
    for (C compare : {C::Equal, C::NotEqual, C::Less, C::Greater, C::Between}) {
      SCOPED_TRACE(std::string(KindName(kind)) + " NaN " + std::string(CompareName(compare)));
      EXPECT_FALSE(FirstFinds(kind, {compare, "1", "2", "nan", false}));
    }
}

// Next scans: the older value, then the current one.
struct NextCase {
  C compare;
  const char* a;
  const char* older;
  const char* now;
  bool match;
};

// Over a snapshot (first scan: unknown) and over candidates (first scan:
// equal to the older value); both must agree.
void ExpectNext(K kind, const NextCase& c, Against against = Against::Previous, const char* first = nullptr) {
  const Condition cond = Cond(kind, c.compare, c.a, "", against);
  const bool nan = std::string(c.older) == "nan" || (first && std::string(first) == "nan");
  for (bool snapshot : {true, false}) {
    if (!snapshot && (nan || IsPattern(kind))) continue;
    if (snapshot && IsPattern(kind)) continue;
    SCOPED_TRACE(snapshot ? "over a snapshot" : "over candidates");
    Space s;
    std::shared_ptr<const ResultSet> set;
    if (first) {
      // vs first: the first value, then the older one, then now.
      s.Set(kind, first);
      set = FirstScan(s.space, kind, snapshot ? Cond(kind, C::Unknown) : Cond(kind, C::Equal, first), {});
      s.Set(kind, c.older);
      const bool same = ValueBytes(kind, first) == ValueBytes(kind, c.older);
      set = NextScan(s.space, *set, Cond(kind, same ? C::Unchanged : C::Changed), {});
      ASSERT_TRUE(Holds(*set, kAt));
    } else {
      s.Set(kind, c.older);
      set = FirstScan(s.space, kind, snapshot ? Cond(kind, C::Unknown) : Cond(kind, C::Equal, c.older), {});
    }
    s.Set(kind, c.now);
    set = NextScan(s.space, *set, cond, {});
    ASSERT_EQ(Holds(*set, kAt), c.match);
    if (c.match) {
      // The set holds the value now and the first one.
      uint64_t i = 0;
      while (set->Address(i) != kAt) ++i;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(set->Value(i)), set->width), ValueBytes(kind, c.now));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(set->First(i)), set->width),
                ValueBytes(kind, first ? first : c.older));
    }
  }
}

TEST(Compare, NextScansOfEveryNumberType) {
  const NextCase common[] = {
      {C::Increased, "", "5", "7", true},     {C::Increased, "", "7", "5", false},
      {C::Increased, "", "5", "5", false},    {C::Decreased, "", "7", "5", true},
      {C::Decreased, "", "5", "7", false},    {C::IncreasedBy, "2", "5", "7", true},
      {C::IncreasedBy, "2", "5", "8", false}, {C::IncreasedBy, "2", "7", "5", false},
      {C::DecreasedBy, "2", "7", "5", true},  {C::DecreasedBy, "2", "7", "4", false},
      {C::DecreasedBy, "2", "5", "7", false}, {C::Changed, "", "5", "7", true},
      {C::Changed, "", "5", "5", false},      {C::Unchanged, "", "5", "5", true},
      {C::Unchanged, "", "5", "7", false},    {C::Equal, "7", "5", "7", true},
      {C::NotEqual, "7", "5", "7", false},    {C::Less, "8", "5", "7", true},
      {C::Greater, "8", "5", "7", false},
  };
  for (K kind : kNumbers)
    for (const NextCase& c : common) {
      SCOPED_TRACE(std::string(KindName(kind)) + " " + std::string(CompareName(c.compare)) + " " + c.a + " " +
                   c.older + " -> " + c.now);
      ExpectNext(kind, c);
    }
}

TEST(Compare, NextScansOfSignsWidthsFloatsAndNaN) {
  struct Case {
    K kind;
    NextCase c;
  } cases[] = {
      {K::Int8, {C::IncreasedBy, "10", "-5", "5", true}},
      {K::Int8, {C::Increased, "", "-1", "1", true}},
      {K::UInt8, {C::Increased, "", "250", "4", false}},  // no wrap-around
      {K::UInt8, {C::IncreasedBy, "10", "250", "4", false}},
      {K::Int16, {C::Decreased, "", "1", "-1", true}},
      {K::UInt16, {C::DecreasedBy, "65535", "65535", "0", true}},
      {K::Int32, {C::DecreasedBy, "1", "-2147483648", "2147483647", false}},
      {K::Int64, {C::IncreasedBy, "0x7FFFFFFFFFFFFFFF", "-1", "0x7FFFFFFFFFFFFFFE", true}},
      {K::UInt64, {C::Increased, "", "1", "0xFFFFFFFFFFFFFFFF", true}},
      {K::Float64, {C::IncreasedBy, "0.5", "1.0", "1.52", true}},
      {K::Float64, {C::IncreasedBy, "0.5", "1.0", "1.56", false}},
      {K::Float32, {C::DecreasedBy, "0.5", "1.0", "0.5", true}},
      {K::Float64, {C::Equal, "12.5", "0", "12.54", true}},
      {K::Float64, {C::Changed, "", "0", "-0", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " " + std::string(CompareName(c.c.compare)) + " " + c.c.a +
                 " " + c.c.older + " -> " + c.c.now);
    ExpectNext(c.kind, c.c);
  }
  // A NaN, older or now, matches nothing (Changed and Not equal included).
  for (K kind : {K::Float32, K::Float64})
    for (C compare : {C::Increased, C::Decreased, C::Changed, C::Unchanged, C::IncreasedBy, C::DecreasedBy,
                      C::Equal, C::NotEqual})
      for (auto [older, now] : {std::pair{"nan", "5"}, std::pair{"5", "nan"}, std::pair{"nan", "nan"}}) {
        // The typed comparisons look at the value now only.
        if ((compare == C::Equal || compare == C::NotEqual) && std::string(now) != "nan") continue;
        SCOPED_TRACE(std::string(KindName(kind)) + " " + std::string(CompareName(compare)) + " " + older +
                     " -> " + now);
        ExpectNext(kind, {compare, compare == C::IncreasedBy || compare == C::DecreasedBy || compare == C::Equal ||
                                           compare == C::NotEqual ? "1" : "",
                          older, now, false});
      }
}

TEST(Compare, AgainstTheFirstScan) {
  for (K kind : kNumbers) {
    SCOPED_TRACE(KindName(kind));
    // 5, then 9, now 7: decreased since the last scan, increased since the first.
    ExpectNext(kind, {C::Increased, "", "9", "7", true}, Against::First, "5");
    ExpectNext(kind, {C::Decreased, "", "9", "7", false}, Against::First, "5");
    ExpectNext(kind, {C::IncreasedBy, "2", "9", "7", true}, Against::First, "5");
    ExpectNext(kind, {C::Unchanged, "", "9", "5", true}, Against::First, "5");
    ExpectNext(kind, {C::Changed, "", "9", "5", false}, Against::First, "5");
    ExpectNext(kind, {C::Decreased, "", "9", "7", true}, Against::Previous, "5");
  }
}

TEST(Compare, TextAndByteArrays) {
  struct Case {
    K kind;
    C compare;
    const char* a;
    bool caseSensitive;
    const char* value;
    bool match;
  } cases[] = {
      {K::AnsiText, C::Equal, "Gold", true, "Gold", true},
      {K::AnsiText, C::Equal, "Gold", true, "GOLD", false},
      {K::AnsiText, C::Equal, "Gold", false, "gOLD", true},
      {K::AnsiText, C::Equal, "G0ld", false, "g0LD", true},
      {K::AnsiText, C::Equal, "\xC3\x89t\xC3\xA9", false, "\xC3\xA9T\xC3\xA9", false},  // ASCII letters only
      {K::Utf16Text, C::Equal, "Gold", false, "gOLD", true},
      {K::Utf16Text, C::Equal, "Gold", true, "gOLD", false},
      {K::Utf16Text, C::Equal, "\xC3\xA9t\xC3\xA9", false, "\xC3\xA9T\xC3\xA9", true},
      {K::ByteArray, C::Equal, "48 8B ?? 05", true, "48 8B 77 05", true},
      {K::ByteArray, C::Equal, "48 8B ?? 05", true, "48 8B 77 06", false},
      {K::ByteArray, C::Equal, "?? 8B", true, "00 8B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " " + c.a + " on " + c.value);
    Space s;
    s.Set(c.kind, c.value);
    auto set = FirstScan(s.space, c.kind, Cond(c.kind, c.compare, c.a, "", Against::Previous, c.caseSensitive), {});
    EXPECT_EQ(Holds(*set, kAt), c.match);
  }
  // Next scans of text: the typed text, changed and unchanged over its length.
  Space s;
  s.Set(K::AnsiText, "Gold");
  auto set = FirstScan(s.space, K::AnsiText, Cond(K::AnsiText, C::Equal, "Gold"), {});
  ASSERT_EQ(set->Count(), 1u);
  EXPECT_EQ(NextScan(s.space, *set, Cond(K::AnsiText, C::Unchanged), {})->Count(), 1u);
  EXPECT_EQ(NextScan(s.space, *set, Cond(K::AnsiText, C::Changed), {})->Count(), 0u);
  s.Set(K::AnsiText, "Golf");
  EXPECT_EQ(NextScan(s.space, *set, Cond(K::AnsiText, C::Changed), {})->Count(), 1u);
  EXPECT_EQ(NextScan(s.space, *set, Cond(K::AnsiText, C::NotEqual, "Gold"), {})->Count(), 1u);
  EXPECT_EQ(NextScan(s.space, *set, Cond(K::AnsiText, C::Equal, "Golf"), {})->Count(), 1u);
}

TEST(Compare, ConditionsThatDoNotFitHaveExactTexts) {
  struct Case {
    K kind;
    Condition c;
    bool first;
    const char* error;
  } cases[] = {
      {K::Int32, Cond(K::Int32, C::Increased), true, "'Increased' needs a previous scan"},
      {K::Int32, Cond(K::Int32, C::Unknown), false, "'Unknown initial value' is for the first scan only"},
      {K::AnsiText, Cond(K::AnsiText, C::Unknown), true,
       "'Unknown initial value' does not apply to ANSI text in a first scan"},
      {K::ByteArray, Cond(K::ByteArray, C::Less, "01"), false, "'Less than' does not apply to byte array"},
      {K::AnsiText, Cond(K::AnsiText, C::NotEqual, "a"), true,
       "'Not equal' does not apply to ANSI text in a first scan"},
      {K::Int8, Cond(K::Int8, C::IncreasedBy, "-1"), false, "'Increased by' needs an amount above 0"},
      {K::Float64, Cond(K::Float64, C::DecreasedBy, "0"), false, "'Decreased by' needs an amount above 0"},
      {K::Int32, Cond(K::Int32, C::Between, "7", "3"), true, "'Between' needs the first value at most the second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    try {
      CheckCondition(c.kind, c.c, c.first);
      ADD_FAILURE() << "no error";
    } catch (const ScanValueError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  Space s;
  s.Set(K::AnsiText, "Gold");
  auto set = FirstScan(s.space, K::AnsiText, Cond(K::AnsiText, C::Equal, "Gold"), {});
  try {
    NextScan(s.space, *set, Cond(K::AnsiText, C::Equal, "Golden"), {});
    ADD_FAILURE() << "no error";
  } catch (const ScanValueError& e) {
    EXPECT_STREQ(e.what(), "The value must be 4 bytes long, as the first scan's");
  }
}

}  // namespace
}  // namespace ts::scan
