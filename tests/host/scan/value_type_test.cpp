// Parsing typed values: the bits of each type, the float rounding range,
// text and byte patterns, and the exact error texts.
#include "scan/value_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::scan {
namespace {

using K = ValueKind;

TEST(ParseValue, IntegersGiveTheTypesBits) {
  struct Case {
    K kind;
    const char* text;
    uint64_t bits;
  } cases[] = {
      {K::Int8, "-128", 0x80},          {K::Int8, "127", 0x7F},         {K::UInt8, "255", 0xFF},
      {K::Int8, "0xFF", 0xFF},          {K::Int16, "-1", 0xFFFF},       {K::UInt16, "$1234", 0x1234},
      {K::Int32, " -2147483648 ", 0x80000000}, {K::UInt32, "4294967295", 0xFFFFFFFF},
      {K::Int64, "-9223372036854775808", 0x8000000000000000ull},
      {K::UInt64, "18446744073709551615", ~0ull}, {K::UInt64, "+7", 7}, {K::Int32, "-0x10", 0xFFFFFFF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseValue(c.kind, c.text).bits, c.bits);
  }
}

TEST(ParseValue, ErrorsHaveExactTexts) {
  struct Case {
    K kind;
    const char* text;
    const char* error;
  } cases[] = {
      {K::Int32, "", "Type a value to scan for"},
      {K::Float64, "  ", "Type a value to scan for"},
      {K::AnsiText, "", "Type a value to scan for"},
      {K::UInt8, "256", "'256' is out of range for a 1-byte unsigned integer (0 to 255)"},
      {K::UInt8, "-1", "'-1' is out of range for a 1-byte unsigned integer (0 to 255)"},
      {K::Int8, "-129", "'-129' is out of range for a 1-byte signed integer (-128 to 127)"},
      {K::Int16, "0x10000", "'0x10000' is out of range for a 2-byte signed integer (-32768 to 32767)"},
      {K::UInt64, "18446744073709551616",
       "'18446744073709551616' is out of range for a 8-byte unsigned integer (0 to 18446744073709551615)"},
      {K::Float32, "1e39", "'1e39' is out of range for a 4-byte floating point (about -3.4e38 to 3.4e38)"},
      {K::Int32, "12a", "'12a' is not a number"},
      {K::Int32, "1.5", "'1.5' is not a number"},
      {K::Int32, "-", "'-' is not a number"},
      {K::Float64, "nan", "'nan' is not a number"},
      {K::Float64, "1e", "'1e' is not a number"},
      {K::Float64, "1.2.3", "'1.2.3' is not a number"},
      {K::ByteArray, "48 8G", "'8G' is not a hex byte or ??"},
      {K::ByteArray, "48 8", "'8' is not a hex byte or ??"},
      {K::ByteArray, "4?", "'4?' is not a hex byte or ??"},
      {K::ByteArray, "?? ??", "'?? ?\?' has no byte to look for, only ??"},
      {K::Utf16Text, "a\xC3", "'a\xC3' is not valid UTF-8 text"},
      {K::Utf16Text, "\xED\xA0\x80", "'\xED\xA0\x80' is not valid UTF-8 text"},  // a surrogate
      {K::Utf16Text, "\xC0\x80", "'\xC0\x80' is not valid UTF-8 text"},          // overlong
      {K::AnsiText, "caf\xE9", "'caf\xE9' is not valid UTF-8 text"},                // typed text is UTF-8
      {K::AnsiText, "a\xE4\xB8\xAD", "'a\xE4\xB8\xAD' has characters the system's code page lacks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseValue(c.kind, c.text);
      ADD_FAILURE() << "no error";
    } catch (const ScanValueError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// x matches the typed value when it rounds to it at the digits typed (halves
// away from zero: -12.5 is -13, 0.5 is 1).
TEST(ParseValue, FloatMatchesWhatRoundsToTheDigitsTyped) {
  auto matches = [](const TypedValue& v, double x) {
    return (x > v.low || (v.lowIncluded && x == v.low)) && (x < v.high || (v.highIncluded && x == v.high));
  };
  struct Case {
    const char* text;
    double x;
    bool match;
  } cases[] = {
      {"12.5", 12.45, true},   {"12.5", 12.5499999, true}, {"12.5", 12.55, false}, {"12.5", 12.4499, false},
      {"12", 11.5, true},      {"12", 12.4999, true},      {"12", 12.5, false},    {"12", 11.4999, false},
      {"-12", -12.5, false},   {"-12", -11.5, true},       {"-12", -12.4999, true},
      {"0", 0.4999, true},     {"0", -0.4999, true},       {"0", 0.5, false},      {"0", -0.5, false},
      {"1.50", 1.495, true},   {"1.50", 1.4949, false},    {"1.5e2", 145, true},   {"1.5e2", 155, false},
      {"0.05", 0.045, true},   {"0.05", 0.0449, false},    {"100", 99.5, true},    {"100", 100.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " vs " + std::to_string(c.x));
    EXPECT_EQ(matches(ParseValue(K::Float64, c.text), c.x), c.match);
  }
  // 4-byte floats: the bounds in float precision, so the float nearest 12.45
  // (just under it) still matches "12.5".
  const TypedValue f = ParseValue(K::Float32, "12.5");
  EXPECT_TRUE(matches(f, static_cast<double>(12.45f)));
  EXPECT_FALSE(matches(f, static_cast<double>(12.55f)));
  EXPECT_FALSE(matches(f, std::nan("")));
}

TEST(ParseValue, TextAndBytePatterns) {
  const TypedValue ansi = ParseValue(K::AnsiText, " Ab\xC3\xA9\xE2\x82\xAC", false);
  EXPECT_EQ(ansi.bytes, " Ab\xE9\x80");  // the code page's bytes, blanks kept
  EXPECT_TRUE(ansi.foldCase);
  EXPECT_EQ(ParseValue(K::Utf16Text, "A\xC3\xA9\xF0\x9F\x98\x80").bytes,
            std::string("A\0\xE9\0\x3D\xD8\x00\xDE", 8));
  const TypedValue bytes = ParseValue(K::ByteArray, "48 8B ?? 05");
  EXPECT_EQ(bytes.bytes, std::string("\x48\x8B\x00\x05", 4));
  EXPECT_EQ(bytes.mask, std::string("\xFF\xFF\x00\xFF", 4));
  EXPECT_EQ(ParseValue(K::ByteArray, "488b??05").bytes, bytes.bytes);
}

}  // namespace
}  // namespace ts::scan
