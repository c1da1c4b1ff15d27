#pragma once
// The system's ANSI code page: its upper-casing of bytes and its conversion
// of UTF-16 text, which the portable code uses once start-up installs them.
// The host version (platform/host/system_code_page.cpp) gives Windows-1252.
#include <string>
#include <string_view>

#include "base/ansi_case.h"
#include "base/ansi_text.h"

namespace ts::platform {

// Every byte 0..255 upper-cased by the system (CharUpperBuffA) on its own.
UpperTable SystemUpperTable();
// The text in the system's ANSI code page (WideCharToMultiByte, CP_ACP);
// characters it cannot show become the code page's default character.
std::string SystemUtf16ToAnsi(std::u16string_view text);
// Bytes of the system's ANSI code page as UTF-16 (MultiByteToWideChar, CP_ACP).
std::u16string SystemAnsiToUtf16(std::string_view bytes);
// Makes what base's SystemUpper()/UpperName, Utf16ToAnsi and AnsiToUtf16 use;
// for start-up.
inline void InstallSystemCodePage() {
  InstallSystemUpper(SystemUpperTable());
  InstallAnsiConverter(&SystemUtf16ToAnsi, &SystemAnsiToUtf16);
}

}  // namespace ts::platform
