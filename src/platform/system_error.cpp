#include "platform/system_error.h"

#include "base/error_text.h"
#include "platform/wide_text.h"

namespace ts::platform {

std::string SystemErrorText(DWORD code) {
  constexpr DWORD kUnits = 256;
  wchar_t buffer[kUnits] = {};
  const DWORD len = ::FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
      nullptr, code, 0, buffer, kUnits, nullptr);
  return CleanErrorText(len < kUnits ? FromWide(buffer, static_cast<int>(len)) : std::string());
}

std::string SystemErrorText() { return SystemErrorText(::GetLastError()); }

}  // namespace ts::platform
