#pragma once
// The module list of a viewed process: what the memory viewer shows and the
// search walk keeps to or leaves out.
#include <cstdint>
#include <string>
#include <vector>

#include "base/address_width.h"

namespace ts {

// One module of the viewed process.
struct TInfoModules {
  uint64_t Base = 0;
  uint64_t Size = 0;
  std::string Name;
};

// Ascending by Base (the viewer's combo sorts the 8-digit base texts).
using ModuleList = std::vector<TInfoModules>;

// The first module, in list order, with Base <= address < Base + Size
// (the end taken modulo the address width); null when there is none.
const TInfoModules* FindModule(const ModuleList& modules, uint64_t address,
                               AddressWidth width);

}  // namespace ts
