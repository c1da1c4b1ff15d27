#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ts {

// The toolkit's conversion error; its message is shown as is in an error box.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "'%s' is not a valid integer value" / "... floating point value".
std::string InvalidIntegerText(std::string_view text);
std::string InvalidFloatText(std::string_view text);

// Integer parse of the classic toolkit: leading blanks, an optional sign,
// decimal digits or a hexadecimal number after "$", "0x" or "x"; nothing may
// follow. Hexadecimal numbers take all 64 (or 32) bits and wrap to negative.
// Throws EConvertError with InvalidIntegerText.
int64_t StrToInt64(std::string_view text);
int32_t StrToInt(std::string_view text);
bool TryStrToInt64(std::string_view text, int64_t& value);

// The hexadecimal value of a box's text as an address of `bits` width, read
// as the integer parse reads "$" + text (so its error names "$" + text).
uint64_t HexTextValue(std::string_view text, unsigned bits);

}  // namespace ts
