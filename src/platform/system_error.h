#pragma once
// The system's message for an error code, cleaned for display.
#include <windows.h>

#include <string>

namespace ts::platform {

// The message for `code` from the system table in the default language
// (at most 256 characters), without trailing blanks, controls and full stops.
std::string SystemErrorText(DWORD code);
// The same for the calling thread's last error code.
std::string SystemErrorText();

}  // namespace ts::platform
