#include "base/region_info.h"

#include <array>
#include <utility>

namespace ts {
namespace {

struct NamedValue {
  uint32_t value;
  const char* name;
};

constexpr std::array<NamedValue, 10> kProtectNames{{
    {kPageNoAccess, "NOACCESS"},
    {kPageReadOnly, "READONLY"},
    {kPageReadWrite, "READWRITE"},
    {kPageWriteCopy, "WRITECOPY"},
    {kPageExecute, "EXECUTE"},
    {kPageExecuteRead, "EXECUTE_READ"},
    {kPageExecuteReadWrite, "EXECUTE_READWRITE"},
    {kPageExecuteWriteCopy, "EXECUTE_WRITECOPY"},
    {kPageGuard, "GUARD"},
    {kPageNoCache, "NOCACHE"},
}};

constexpr std::array<NamedValue, 3> kStateNames{{
    {kMemCommit, "MEM_COMMIT"},
    {kMemReserve, "MEM_RESERVE"},
    {kMemFree, "MEM_FREE"},
}};

constexpr std::array<NamedValue, 3> kTypeNames{{
    {kMemPrivate, "MEM_PRIVATE"},
    {kMemMapped, "MEM_MAPPED"},
    {kMemImage, "MEM_IMAGE"},
}};

template <size_t N>
std::string NameOf(const std::array<NamedValue, N>& table, uint32_t value) {
  for (const auto& row : table)
    if (row.value == value) return row.name;
  return "None";
}

}  // namespace

std::string ProtectName(uint32_t value) { return NameOf(kProtectNames, value); }
std::string StateName(uint32_t value) { return NameOf(kStateNames, value); }
std::string TypeName(uint32_t value) { return NameOf(kTypeNames, value); }

uint32_t ProtectValue(std::string_view name) {
  for (const auto& row : kProtectNames)
    if (name == row.name) return row.value;
  return 0;
}

}  // namespace ts
