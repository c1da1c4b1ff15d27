#pragma once
// Memory of other processes and the machine's memory figures.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace ts::platform {

#ifndef _WIN64
static_assert(sizeof(MEMORY_BASIC_INFORMATION) == 28, "region record of the 32-bit edition");
#endif

bool ReadProcessMemory(HANDLE process, uintptr_t address, void* buffer, size_t size);
// False unless every byte was written, with the system's last error
// (ERROR_PARTIAL_COPY when the system wrote fewer bytes without failing).
bool WriteProcessMemory(HANDLE process, uintptr_t address, const void* buffer, size_t size);
// The region record of `address`; the call's result is not tested, so a
// failed query leaves the record zero-filled.
MEMORY_BASIC_INFORMATION VirtualQueryEx(HANDLE process, uintptr_t address);
// Changes the protection of the page at `address`; `old_protect` receives the
// previous protection.
bool VirtualProtectEx(HANDLE process, uintptr_t address, DWORD new_protect, DWORD* old_protect);

// dwPageSize of GetSystemInfo.
DWORD PageSize();

// The figures of GlobalMemoryStatus.
struct MemoryFigures {
  uint32_t memory_load;  // percent
  uint64_t total_phys, avail_phys;
  uint64_t total_page_file, avail_page_file;
  uint64_t total_virtual, avail_virtual;
};
MemoryFigures GlobalMemoryStatus();

}  // namespace ts::platform
