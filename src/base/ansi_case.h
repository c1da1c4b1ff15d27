#pragma once
#include <array>
#include <string>
#include <string_view>

namespace ts {

// Upper-casing of single-byte (ANSI) text by a code page's rules. On Windows
// the table is read from the system once; the host uses a built-in one.
using UpperTable = std::array<unsigned char, 256>;

const UpperTable& Cp1252Upper();
const UpperTable& Cp1251Upper();

// The text with every byte mapped through the table.
std::string UpperName(std::string_view text, const UpperTable& table);

}  // namespace ts
