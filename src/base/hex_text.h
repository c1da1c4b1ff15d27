#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/address_width.h"

namespace ts {

// Upper-case hexadecimal digits with leading zeros, at least `digits` long.
std::string IntToHex(uint64_t value, unsigned digits);

// An address as the program shows it: wrapped to the width, with its digits.
std::string AddressText(uint64_t address, AddressWidth width = kEditionAddress);

// Parses hexadecimal digits (upper or lower case, no prefix, no blanks).
// Returns false for an empty text, any other character or a value wider
// than 64 bits.
bool TryHexToUInt(std::string_view text, uint64_t& value);

// Every byte becomes two upper-case hex digits: "AB" -> "4142".
std::string StrToHexText(std::string_view bytes);

// Pairs of hex digits from the left become bytes; with an odd count the first
// digit alone is the first byte ("ABC" -> 0A BC). Characters that are not hex
// digits count as 0.
std::string HexTextToStr(std::string_view hex);

bool IsHexDigit(char c);

}  // namespace ts
