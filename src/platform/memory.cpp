#include "platform/memory.h"

#include "platform/process.h"

namespace ts::platform {
namespace {

LPVOID Ptr(uintptr_t address) { return reinterpret_cast<LPVOID>(address); }

}  // namespace

bool ReadProcessMemory(HANDLE process, uintptr_t address, void* buffer, size_t size) {
  SIZE_T count = 0;
  return ::ReadProcessMemory(process, Ptr(address), buffer, size, &count) != FALSE;
}

bool WriteProcessMemory(HANDLE process, uintptr_t address, const void* buffer, size_t size) {
  if (ForcedFailure(ForcedCall::WriteProcessMemory)) return false;
  SIZE_T count = 0;
  if (!::WriteProcessMemory(process, Ptr(address), buffer, size, &count)) return false;
  if (count == size) return true;
  ::SetLastError(ERROR_PARTIAL_COPY);
  return false;
}

MEMORY_BASIC_INFORMATION VirtualQueryEx(HANDLE process, uintptr_t address) {
  MEMORY_BASIC_INFORMATION info{};
  ::VirtualQueryEx(process, Ptr(address), &info, sizeof(info));
  return info;
}

bool VirtualProtectEx(HANDLE process, uintptr_t address, DWORD new_protect, DWORD* old_protect) {
  DWORD old = 0;
  const BOOL ok = ::VirtualProtectEx(process, Ptr(address), PageSize(), new_protect, &old);
  if (old_protect != nullptr) *old_protect = old;
  return ok != FALSE;
}

DWORD PageSize() {
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  return info.dwPageSize;
}

MemoryFigures GlobalMemoryStatus() {
  MEMORYSTATUS status{};
  status.dwLength = sizeof(status);
  ::GlobalMemoryStatus(&status);
  return MemoryFigures{status.dwMemoryLoad,    status.dwTotalPhys,     status.dwAvailPhys,
                       status.dwTotalPageFile, status.dwAvailPageFile, status.dwTotalVirtual,
                       status.dwAvailVirtual};
}

}  // namespace ts::platform
