#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ts {

// Floating-point errors of the conversions; the message is shown as is.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EOverflow : public EMathError {  // "Floating point overflow"
 public:
  EOverflow();
};
class EInvalidOp : public EMathError {  // "Invalid floating point operation"
 public:
  EInvalidOp();
};

// Items of the two kind lists of the value entry dialog, in list order.
enum class IntKind { kShortint, kSmallint, kLongint, kInt64, kByte, kWord, kLongword };
enum class FloatKind { kReal48, kSingle, kDouble, kExtended, kComp, kCurrency };
inline constexpr const char* kIntKindNames[] = {
    "signed 8-bit (Shortint)", "signed 16-bit (Smallint)", "signed 32-bit (Longint/Integer)",
    "signed 64-bit (Int64)",   "unsigned 8-bit (Byte)",    "unsigned 16-bit (Word)",
    "unsigned 32-bit (Longword/Cardinal)"};
inline constexpr const char* kFloatKindNames[] = {
    "6 bytes (Real48)",      "4 bytes (Single)", "8 bytes (Double/Real)",
    "10 bytes (Extended)",   "8 bytes (Comp)",   "8 bytes (Currency)"};

// Longest texts of the value box: the length of -9223372036854775808, and
// the float box's limit.
inline constexpr int kIntegerValueMaxLength = 20;
inline constexpr int kFloatValueMaxLength = 120;

// An x87 80-bit extended value: sign, 15-bit biased exponent, 64-bit
// significand with its explicit integer bit.
struct Extended {
  bool negative = false;
  uint16_t exponent = 0;
  uint64_t mantissa = 0;

  bool operator==(const Extended&) const = default;
};

// Reads a decimal number the way the toolkit's float parse does: blanks
// around it, an optional sign, digits with at most one `separator`, an
// optional exponent (E or e, optional sign, digits). The value is rounded
// exactly (to nearest, ties to even) to extended precision, denormals
// included. Throws EConvertError ("... is not a valid floating point value")
// for malformed text and for values beyond the extended range.
Extended TextToExtended(std::string_view text, char separator);
bool TryTextToExtended(std::string_view text, char separator, Extended& value);

// The bytes (lowest address first) of an integer kind: the text is read as a
// signed 64-bit integer and truncated to the kind's width without a range test.
std::string IntValueBytes(std::string_view text, IntKind kind);

// The bytes of a floating kind. Throws EConvertError for malformed text and
// for a Currency value out of range, EOverflow when the value does not fit a
// Real48, Single or Double, EInvalidOp for a Comp outside 64 bits.
std::string FloatValueBytes(std::string_view text, FloatKind kind, char separator);

// Key filters of the value box: each says whether the typed key is kept,
// given the box's text before the key.
inline constexpr char kBackspaceKey = '\b';
// Integer: digits and Backspace; "-" only while the box is empty.
bool AcceptIntegerKey(std::string_view text, char key);
// Float: as the integer filter, plus the decimal separator once; no exponent.
bool AcceptFloatKey(std::string_view text, char key, char separator);

// The dialog's request: the kind chosen and the text typed.
struct ValueRequest {
  bool is_float = false;
  IntKind int_kind = IntKind::kShortint;
  FloatKind float_kind = FloatKind::kReal48;
  std::string text;
  char separator = '.';
};

// The OK test: the text converted as a 64-bit integer or as a float, only to
// see that it is a number (the width is not tested). Throws EConvertError.
void TestValueText(const ValueRequest& request);

// Each byte of the value as two upper-case hex digits, in memory order.
std::string ValueToHex(const ValueRequest& request);

}  // namespace ts
