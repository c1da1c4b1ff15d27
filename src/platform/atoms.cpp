#include "platform/atoms.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace ts::platform {

bool GlobalAtomExists(const std::string& name) { return ::GlobalFindAtomW(ToWide(name).c_str()) != 0; }

}  // namespace ts::platform
