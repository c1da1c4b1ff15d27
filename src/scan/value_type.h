#pragma once
// The value types of a value scan and the parse of a typed value.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ts::scan {

enum class ValueKind : uint8_t {
  Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64,
  Float32, Float64,
  AnsiText,   // the bytes as typed (the system's ANSI code page)
  Utf16Text,  // UTF-16LE, typed as UTF-8
  ByteArray,  // hex pairs, "??" for any byte
};

// "4-byte signed integer", "UTF-16 text"...
std::string_view KindName(ValueKind kind);
bool IsInteger(ValueKind kind);
bool IsSigned(ValueKind kind);
bool IsFloat(ValueKind kind);
bool IsNumber(ValueKind kind);
// Text and byte arrays: matched byte by byte over the pattern's length.
bool IsPattern(ValueKind kind);
// Bytes of a number type (0 for patterns, whose size is the pattern's).
size_t KindSize(ValueKind kind);

// A typed value that cannot be scanned for; what() is shown as is.
class ScanValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A typed value ready for the comparisons.
struct TypedValue {
  ValueKind kind = ValueKind::Int32;
  // Integers: the value in the type's width, zero-extended.
  uint64_t bits = 0;
  // Floats: the value as typed, and the values that round to it at the digits
  // typed, in the type's precision: x matches when low < x < high, or equals
  // a bound whose flag is set.
  double number = 0;
  double low = 0, high = 0;
  bool lowIncluded = false, highIncluded = false;
  // Patterns: the bytes, and a mask per byte (0xFF: must match, 0: any).
  std::string bytes;
  std::string mask;
  // Letter case ignored (ASCII letters only, in both text kinds).
  bool foldCase = false;

  size_t Size() const { return bytes.empty() ? 0 : bytes.size(); }
};

// Parses `text` as a value of `kind`. Integers: an optional sign and decimal
// digits, or hex after "0x" or "$" (the type's bits, so "0xFF" is -1 as a
// 1-byte signed integer). Floats: decimal with an optional exponent. Text:
// UTF-8 made bytes of the system's ANSI code page (AnsiText) or UTF-16LE. Byte arrays: hex pairs
// and "??", with or without spaces between them. Blanks around the value are
// ignored, except in text. Throws ScanValueError with one of the texts below.
TypedValue ParseValue(ValueKind kind, std::string_view text, bool caseSensitive = true);

// The error texts.
inline constexpr char kEmptyValueText[] = "Type a value to scan for";
std::string Quoted(std::string_view text, std::string_view rest);
std::string NotANumberText(std::string_view text);                // "'x' is not a number"
std::string OutOfRangeText(std::string_view text, ValueKind kind);  // "... out of range ... (0 to 255)"
std::string BadHexPairText(std::string_view pair);                // "'4G' is not a hex byte or ??"
std::string NoFixedByteText(std::string_view text);
std::string BadUtf8Text(std::string_view text);
std::string NotInCodePageText(std::string_view text);  // AnsiText with a character the code page lacks

}  // namespace ts::scan
