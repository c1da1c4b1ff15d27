#pragma once
// The native process and thread query of NTDLL (NT family), loaded per use.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ts::platform {

struct NtThreadInfo {
  DWORD thread_id;
  LONG priority;
  LONG base_priority;
};

struct NtProcessInfo {
  DWORD process_id;
  DWORD parent_id;
  LONG base_priority;
  DWORD thread_count;  // as the record states
  std::vector<NtThreadInfo> threads;
};

// The system's process records, in the order the query returns them but for
// the first, which is never examined. nullopt when NTDLL or the query cannot
// be used.
std::optional<std::vector<NtProcessInfo>> QuerySystemProcesses();
// The record of `process_id` (not the first record), or nullopt.
std::optional<NtProcessInfo> FindSystemProcess(DWORD process_id);

// Record walk over a buffer the query filled; exposed for tests.
std::vector<NtProcessInfo> ParseSystemProcesses(const unsigned char* data, size_t size);

// The query starts with this many bytes and doubles while the system
// answers that they do not suffice.
inline constexpr size_t kNtQueryInitialBytes = 65536;
// Tests start from a smaller buffer to exercise the growth (0 restores).
void SetNtQueryInitialBytesForTest(size_t bytes);

}  // namespace ts::platform
