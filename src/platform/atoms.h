#pragma once
// The global atom table.
#include <string>

namespace ts::platform {

// Whether the global atom table holds `name` (GlobalFindAtomA).
bool GlobalAtomExists(const std::string& name);

}  // namespace ts::platform
