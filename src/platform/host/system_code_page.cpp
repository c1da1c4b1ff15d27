// The host's code page: Windows-1252, built in.
#include "platform/system_code_page.h"

namespace ts::platform {

UpperTable SystemUpperTable() { return Cp1252Upper(); }

std::string SystemUtf16ToAnsi(std::u16string_view text) { return Utf16To1252(text); }

std::u16string SystemAnsiToUtf16(std::string_view bytes) { return Cp1252ToUtf16(bytes); }

}  // namespace ts::platform
