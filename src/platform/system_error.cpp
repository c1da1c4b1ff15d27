#include "platform/system_error.h"

#include "base/error_text.h"

namespace ts::platform {

std::string SystemErrorText(DWORD code) {
  char buffer[256] = {};
  const DWORD len = ::FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
      nullptr, code, 0, buffer, sizeof(buffer), nullptr);
  return CleanErrorText(std::string_view(buffer, len < sizeof(buffer) ? len : 0));
}

std::string SystemErrorText() { return SystemErrorText(::GetLastError()); }

}  // namespace ts::platform
