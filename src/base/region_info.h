#pragma once
// The region record the system gives for one address, and the names of its
// protection, state and type values.
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// The region record as the system gives it for one address.
struct RegionInfo {
  uint64_t BaseAddress = 0;     // the page holding the queried address
  uint64_t AllocationBase = 0;
  uint32_t AllocationProtect = 0;
  uint64_t RegionSize = 0;      // bytes from BaseAddress to the region's end
  uint32_t State = 0;
  uint32_t Protect = 0;
  uint32_t Type = 0;
};

// The system's protection, state and type values, under names of our own
// (<windows.h> defines the PAGE_ and MEM_ names as macros).
inline constexpr uint32_t kPageNoAccess = 0x001;
inline constexpr uint32_t kPageReadOnly = 0x002;
inline constexpr uint32_t kPageReadWrite = 0x004;
inline constexpr uint32_t kPageWriteCopy = 0x008;
inline constexpr uint32_t kPageExecute = 0x010;
inline constexpr uint32_t kPageExecuteRead = 0x020;
inline constexpr uint32_t kPageExecuteReadWrite = 0x040;
inline constexpr uint32_t kPageExecuteWriteCopy = 0x080;
inline constexpr uint32_t kPageGuard = 0x100;
inline constexpr uint32_t kPageNoCache = 0x200;

inline constexpr uint32_t kMemCommit = 0x1000;
inline constexpr uint32_t kMemReserve = 0x2000;
inline constexpr uint32_t kMemFree = 0x10000;
inline constexpr uint32_t kMemPrivate = 0x20000;
inline constexpr uint32_t kMemMapped = 0x40000;
inline constexpr uint32_t kMemImage = 0x1000000;

// Whole-value names: combined bits and unknown values give "None".
std::string ProtectName(uint32_t value);
std::string StateName(uint32_t value);
std::string TypeName(uint32_t value);
// Inverse of ProtectName for its ten names (exact case); anything else 0.
uint32_t ProtectValue(std::string_view name);

}  // namespace ts
