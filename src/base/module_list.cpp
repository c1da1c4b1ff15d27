#include "base/module_list.h"

namespace ts {

const TInfoModules* FindModule(const ModuleList& modules, uint64_t address,
                               AddressWidth width) {
  for (const auto& m : modules)
    if (m.Base <= address && address < width.Wrap(m.Base + m.Size)) return &m;
  return nullptr;
}

}  // namespace ts
