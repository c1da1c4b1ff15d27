#pragma once
// PSAPI, loaded at first use. When "PSAPI.dll" is missing every call
// answers 0: empty results and failures.
#include <windows.h>
#include <psapi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ts::platform {

#ifndef _WIN64
static_assert(sizeof(MODULEINFO) == 12, "module information record");
#endif

// The enumeration calls get buffers of this many bytes; what does not fit is
// not listed.
inline constexpr size_t kEnumBufferBytes = 65532;
// How many entries of `entry_size` bytes such a buffer holds.
constexpr size_t EnumCapacity(size_t entry_size) { return kEnumBufferBytes / entry_size; }

// The length of the name buffers handed to the name calls, in UTF-16 units.
inline constexpr DWORD kNameBufferLength = 261;

bool HasPsapi();
// Tests take PSAPI away as on a system without it.
void ForcePsapiMissing(bool missing);
// Tests stand these drivers (image base, file name) in for the system's,
// which Wine does not list; nullopt gives the system's back.
void ForceDeviceDrivers(std::optional<std::vector<std::pair<uintptr_t, std::string>>> drivers);

// Tests stand these working-set entries in for the system's (Wine lists few
// pages): QueryWorkingSet then answers them as the system would, failing
// with ERROR_BAD_LENGTH when they do not fit its buffer. nullopt gives the
// system's back.
void ForceWorkingSet(std::optional<std::vector<uintptr_t>> entries);

// Process identifiers in the order returned; nullopt when the call fails.
std::optional<std::vector<DWORD>> EnumProcesses();
// Image bases of the loaded device drivers; nullopt when the call fails.
std::optional<std::vector<uintptr_t>> EnumDeviceDrivers();
// Module handles of the process (empty when the call fails or lists none).
std::vector<HMODULE> EnumProcessModules(HANDLE process);

// The name calls are the wide ones, their names through FromWide; they answer
// an empty text for 0 (skip the entry).
std::string GetDeviceDriverFileNameW(uintptr_t image_base);
// `module` null names the main module.
std::string GetModuleFileNameExW(HANDLE process, HMODULE module);
std::string GetModuleBaseNameW(HANDLE process, HMODULE module);
std::optional<MODULEINFO> GetModuleInformation(HANDLE process, HMODULE module);

// The working-set entries of the process, one per page (page address in the
// high bits, flags in the low 12); nullopt when the call fails.
std::optional<std::vector<uintptr_t>> QueryWorkingSet(HANDLE process);
// The file mapped at `address`; empty when none.
std::string GetMappedFileNameW(HANDLE process, uintptr_t address);

}  // namespace ts::platform
