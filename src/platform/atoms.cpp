#include "platform/atoms.h"

#include <windows.h>

namespace ts::platform {

bool GlobalAtomExists(const std::string& name) { return ::GlobalFindAtomA(name.c_str()) != 0; }

}  // namespace ts::platform
