#pragma once
#include <array>
#include <string>
#include <string_view>

namespace ts {

// Upper-casing of single-byte (ANSI) text by a code page's rules: a table of
// 256 bytes. The built-in tables below follow Windows-1252 and Windows-1251;
// the running system's own table is installed at start-up on Windows
// (platform/system_code_page.h).
using UpperTable = std::array<unsigned char, 256>;

const UpperTable& Cp1252Upper();
const UpperTable& Cp1251Upper();

// The table of the running system: the one installed last, else (the host,
// or before start-up installs one) Windows-1252's.
const UpperTable& SystemUpper();
// Called once at start-up, before any other thread runs.
void InstallSystemUpper(const UpperTable& table);

// The text with every byte mapped through the table.
std::string UpperName(std::string_view text, const UpperTable& table);
// The same by the running system's table.
std::string UpperName(std::string_view text);

// The program's text (UTF-8) upper-cased by the table: a character the
// system's ANSI code page holds as one byte is upper-cased as that byte, any
// other character stays; a byte that is not UTF-8 goes through the table
// itself. Each character keeps its length, so offsets hold.
std::string UpperText(std::string_view text, const UpperTable& table);

}  // namespace ts
