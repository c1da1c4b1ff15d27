#include "platform/privilege.h"

#include <windows.h>

#include "platform/handles.h"
#include "platform/system_error.h"

namespace ts::platform {

static_assert(sizeof(TOKEN_PRIVILEGES) == 16, "one privilege with its attributes");

std::optional<std::string> EnableDebugPrivilege() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) {
    return std::nullopt;
  }
  const UniqueHandle token(raw);
  LUID luid{};
  if (!::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &luid)) return std::nullopt;
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Luid = luid;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  TOKEN_PRIVILEGES previous{};
  DWORD length = 0;
  if (!::AdjustTokenPrivileges(token.get(), FALSE, &wanted, sizeof(previous), &previous, &length)) {
    return SystemErrorText();
  }
  return std::nullopt;
}

}  // namespace ts::platform
