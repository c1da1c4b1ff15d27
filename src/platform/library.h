#pragma once
// Entry points looked up by name in a loaded module.
#include <windows.h>

namespace ts::platform {

// The exported function `name` of `module` as a pointer of type Fn, or null.
template <class Fn>
Fn ProcAddress(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // Through a plain function pointer: the exported type is not known here.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace ts::platform
