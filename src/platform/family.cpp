#include "platform/family.h"

#include <windows.h>

namespace ts::platform {
namespace {

Family g_family = Family::NT;

}  // namespace

Family InitPlatformFamily() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const BOOL ok = ::GetVersionExW(&info);
#pragma GCC diagnostic pop
  g_family = ok && info.dwPlatformId == VER_PLATFORM_WIN32_NT ? Family::NT : Family::Win9x;
  return g_family;
}

Family PlatformFamily() { return g_family; }

void ForcePlatformFamily(Family family) { g_family = family; }

}  // namespace ts::platform
