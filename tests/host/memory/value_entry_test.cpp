#include "memory/value_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "base/convert.h"
#include "base/hex_text.h"

namespace ts {
namespace {

std::string IntHex(const char* text, IntKind kind) {
  return ValueToHex({false, kind, FloatKind::kReal48, text, '.'});
}

std::string FloatHex(const char* text, FloatKind kind, char sep = '.') {
  return ValueToHex({true, IntKind::kShortint, kind, text, sep});
}

TEST(ValueEntry, IntegerKindsTruncateWithoutRangeTest) {
  struct Case { const char* text; IntKind kind; const char* hex; };
  const Case cases[] = {
      {"1000", IntKind::kLongint, "E8030000"},
      {"1000", IntKind::kSmallint, "E803"},
      {"1000", IntKind::kInt64, "E803000000000000"},
      {"-1", IntKind::kByte, "FF"},
      {"-1", IntKind::kLongword, "FFFFFFFF"},
      {"-1", IntKind::kWord, "FFFF"},
      {"300", IntKind::kShortint, "2C"},
      {"256", IntKind::kShortint, "00"},
      {"65537", IntKind::kWord, "0100"},
      {"4294967296", IntKind::kLongint, "00000000"},
      {"9223372036854775807", IntKind::kInt64, "FFFFFFFFFFFFFF7F"},
      {"-9223372036854775808", IntKind::kInt64, "0000000000000080"},
      {"-9223372036854775808", IntKind::kByte, "00"},
      {"0", IntKind::kLongword, "00000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntHex(c.text, c.kind), c.hex) << c.text;
}

TEST(ValueEntry, IntegerTextErrors) {
  for (const char* text : {"", "-", "9223372036854775808", "-9223372036854775809", "1.5", "12a"}) {
    try {
      IntHex(text, IntKind::kByte);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), InvalidIntegerText(text));
    }
    EXPECT_THROW(TestValueText({false, IntKind::kInt64, FloatKind::kReal48, text, '.'}), EConvertError);
  }
  EXPECT_NO_THROW(TestValueText({false, IntKind::kByte, FloatKind::kReal48, "99999", '.'}));
}

TEST(ValueEntry, FloatKinds) {
  struct Case { const char* text; FloatKind kind; const char* hex; };
  const Case cases[] = {
      // Real48: exponent biased by 129, 39-bit fraction, sign in the top bit.
      {"0", FloatKind::kReal48, "000000000000"},
      {"1", FloatKind::kReal48, "810000000000"},
      {"-1", FloatKind::kReal48, "810000000080"},
      {"0.1", FloatKind::kReal48, "7DCDCCCCCC4C"},  // fraction rounded up
      {"1e-40", FloatKind::kReal48, "000000000000"},  // underflow
      {"-1e-40", FloatKind::kReal48, "000000000000"},
      {"1.7e38", FloatKind::kReal48, "FF673C9EC97F"},
      {"3e-39", FloatKind::kReal48, "01FF271EAB02"},  // smallest exponent
      {"2.9e-39", FloatKind::kReal48, "000000000000"},
      // Single and Double.
      {"1", FloatKind::kSingle, "0000803F"},
      {"0.1", FloatKind::kSingle, "CDCCCC3D"},
      {"-2.5", FloatKind::kSingle, "000020C0"},
      {"3.4028235e38", FloatKind::kSingle, "FFFF7F7F"},
      {"1e-45", FloatKind::kSingle, "01000000"},  // denormal
      {"7e-46", FloatKind::kSingle, "00000000"},
      {"1", FloatKind::kDouble, "000000000000F03F"},
      {"0.1", FloatKind::kDouble, "9A9999999999B93F"},
      {"1.7976931348623157e308", FloatKind::kDouble, "FFFFFFFFFFFFEF7F"},
      {"4.9e-324", FloatKind::kDouble, "0100000000000000"},
      {"2e-324", FloatKind::kDouble, "0000000000000000"},
      {"-0", FloatKind::kDouble, "0000000000000080"},
      // Extended: values a double cannot hold.
      {"1", FloatKind::kExtended, "0000000000000080FF3F"},
      {"0.1", FloatKind::kExtended, "CDCCCCCCCCCCCCCCFB3F"},
      {"0.3", FloatKind::kExtended, "9A99999999999999FD3F"},
      {"-2.5", FloatKind::kExtended, "00000000000000A000C0"},
      {"1e4000", FloatKind::kExtended, "618C55FE2383BAD1E673"},
      {"123456789012345678901234567890", FloatKind::kExtended, "77F0B961FB8774C75F40"},
      {"1.18973149535723176502e4932", FloatKind::kExtended, "FFFFFFFFFFFFFFFFFE7F"},
      {"1e-4940", FloatKind::kExtended, "62 8E 27 63 06 00 00 00 00 00"},
      {"3.6e-4951", FloatKind::kExtended, "01000000000000000000"},  // smallest denormal
      {"1.9e-4951", FloatKind::kExtended, "01000000000000000000"},
      {"1.8e-4951", FloatKind::kExtended, "00000000000000000000"},
      {"1e-6000", FloatKind::kExtended, "00000000000000000000"},
      // Comp: to nearest, ties to even.
      {"2.5", FloatKind::kComp, "0200000000000000"},
      {"3.5", FloatKind::kComp, "0400000000000000"},
      {"-2.5", FloatKind::kComp, "FEFFFFFFFFFFFFFF"},
      {"-2.6", FloatKind::kComp, "FDFFFFFFFFFFFFFF"},
      {"9223372036854775807", FloatKind::kComp, "FFFFFFFFFFFFFF7F"},
      {"-9223372036854775808", FloatKind::kComp, "0000000000000080"},
      // Currency: four decimals.
      {"1.5", FloatKind::kCurrency, "983A000000000000"},
      {"-0.0001", FloatKind::kCurrency, "FFFFFFFFFFFFFFFF"},
      {"0.00005", FloatKind::kCurrency, "0000000000000000"},
      {"0.00015", FloatKind::kCurrency, "0200000000000000"},
      {"922337203685477.5807", FloatKind::kCurrency, "FFFFFFFFFFFFFF7F"},
      {"-922337203685477.5808", FloatKind::kCurrency, "0000000000000080"},
  };
  for (const auto& c : cases) {
    std::string want = c.hex;
    std::erase(want, ' ');
    EXPECT_EQ(FloatHex(c.text, c.kind), want) << c.text << " kind " << static_cast<int>(c.kind);
  }
}

TEST(ValueEntry, FloatTextRules) {
  struct Case { const char* text; char sep; const char* double_hex; };  // nullptr: invalid
  const Case cases[] = {
      {" 1.5 ", '.', "000000000000F83F"},
      {"+1.5", '.', "000000000000F83F"},
      {"1,5", ',', "000000000000F83F"},
      {"1,5", '.', nullptr},
      {"1.5", ',', nullptr},
      {"15e-1", '.', "000000000000F83F"},
      {"0.15E1", '.', "000000000000F83F"},
      {".5", '.', "000000000000E03F"},
      {"5.", '.', "0000000000001440"},
      {"000.00", '.', "0000000000000000"},
      {"", '.', nullptr},
      {"-", '.', nullptr},
      {".", '.', nullptr},
      {"1.2.3", '.', nullptr},
      {"1e", '.', nullptr},
      {"1e+", '.', nullptr},
      {"e5", '.', nullptr},
      {"1 5", '.', nullptr},
      {"0x10", '.', nullptr},
      {"1.2e4932", '.', nullptr},  // beyond the extended range
  };
  for (const auto& c : cases) {
    if (c.double_hex) {
      EXPECT_EQ(FloatHex(c.text, FloatKind::kDouble, c.sep), c.double_hex) << c.text;
      continue;
    }
    try {
      FloatHex(c.text, FloatKind::kDouble, c.sep);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), InvalidFloatText(c.text));
    }
    EXPECT_THROW(TestValueText({true, IntKind::kShortint, FloatKind::kDouble, c.text, c.sep}), EConvertError);
  }
}

TEST(ValueEntry, RangeErrorsOfTheStoredKinds) {
  struct Case { const char* text; FloatKind kind; const char* message; bool convert_error; };
  const Case cases[] = {
      {"1.8e38", FloatKind::kReal48, "Floating point overflow", false},
      {"-1e39", FloatKind::kReal48, "Floating point overflow", false},
      {"3.5e38", FloatKind::kSingle, "Floating point overflow", false},
      {"1.8e308", FloatKind::kDouble, "Floating point overflow", false},
      {"9223372036854775808", FloatKind::kComp, "Invalid floating point operation", false},
      {"-9223372036854775809", FloatKind::kComp, "Invalid floating point operation", false},
      // Read in extended first: 2^63 - 0.6 becomes 2^63 - 0.5, which rounds to even 2^63.
      {"9223372036854775807.4", FloatKind::kComp, "Invalid floating point operation", false},
      {"1e300", FloatKind::kComp, "Invalid floating point operation", false},
      {"922337203685477.5808", FloatKind::kCurrency, nullptr, true},
      {"-922337203685477.5809", FloatKind::kCurrency, nullptr, true},
  };
  for (const auto& c : cases) {
    // The OK test accepts every one of these: only the stored kind fails.
    EXPECT_NO_THROW(TestValueText({true, IntKind::kShortint, c.kind, c.text, '.'})) << c.text;
    try {
      FloatHex(c.text, c.kind);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_TRUE(c.convert_error) << c.text;
      EXPECT_EQ(std::string(e.what()), InvalidFloatText(c.text));
    } catch (const EMathError& e) {
      EXPECT_FALSE(c.convert_error) << c.text;
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

TEST(ValueEntry, KeyFiltersOfTheValueBox) {
  struct Case { const char* text; char key; bool integer; bool float_dot; bool float_comma; };
  const Case cases[] = {
      {"", '5', true, true, true},     {"12", '0', true, true, true},
      {"", '-', true, true, true},     {"1", '-', false, false, false},
      {"12", '\b', true, true, true},  {"", '.', false, true, false},
      {"1.5", '.', false, false, false}, {"1", ',', false, false, true},
      {"1,5", ',', false, false, false}, {"1", 'e', false, false, false},
      {"1", 'E', false, false, false},   {"1", '+', false, false, false},
      {"1", ' ', false, false, false},   {"", 'a', false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AcceptIntegerKey(c.text, c.key), c.integer) << c.text << " + " << c.key;
    EXPECT_EQ(AcceptFloatKey(c.text, c.key, '.'), c.float_dot) << c.text << " + " << c.key;
    EXPECT_EQ(AcceptFloatKey(c.text, c.key, ','), c.float_comma) << c.text << " + " << c.key;
  }
  EXPECT_EQ(std::string_view("-9223372036854775808").size(), static_cast<size_t>(kIntegerValueMaxLength));
}

// The fields of an extended value: 64-bit significand with its integer bit.
TEST(ValueEntry, ExtendedFields) {
  const Extended tenth = TextToExtended("0.1", '.');
  const Extended third = TextToExtended("0.333333333333333333333333333", '.');
  EXPECT_EQ(tenth.exponent, 0x3FFB);
  EXPECT_EQ(tenth.mantissa, 0xCCCCCCCCCCCCCCCDull);
  EXPECT_EQ(third.exponent, 0x3FFD);
  EXPECT_EQ(third.mantissa, 0xAAAAAAAAAAAAAAABull);
  EXPECT_EQ(TextToExtended("-0", '.'), (Extended{true, 0, 0}));
}


// Where long double is the x87 format, the C library's correctly rounded
// strtold is a second opinion on random decimal texts, denormals included.
TEST(ValueEntry, ExtendedMatchesCorrectlyRoundedLibrary) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "no x87 long double";
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    if (rng() & 1) text.push_back('-');
    const int digits = 1 + static_cast<int>(rng() % 30);
    const int point = (rng() & 1) ? static_cast<int>(rng() % digits) : -1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) text.push_back('.');
      text.push_back(static_cast<char>('0' + rng() % 10));
    }
    text.push_back('e');
    text.append(std::to_string(static_cast<int>(rng() % 9900) - 4960));
    const long double ld = std::strtold(text.c_str(), nullptr);
    if (std::isinf(ld)) continue;
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &ld, sizeof ld);
    const std::string want = StrToHexText(std::string_view(reinterpret_cast<const char*>(raw), 10));
    ASSERT_EQ(FloatHex(text.c_str(), FloatKind::kExtended), want) << text;
    if (std::fabs(ld) < 1e300L) {
      const double d = static_cast<double>(ld);  // the same double rounding as the FPU's store
      std::string dbytes(8, '\0');
      std::memcpy(dbytes.data(), &d, 8);
      ASSERT_EQ(FloatHex(text.c_str(), FloatKind::kDouble), StrToHexText(dbytes)) << text;
    }
  }
}

}  // namespace
}  // namespace ts
