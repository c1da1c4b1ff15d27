#pragma once
// What each edition's pages call an x64 image's machine, magic and DIR64
// relocations.
#include "base/address_width.h"

namespace ts::pe::testing {

struct Amd64Names {
  AddressWidth width;
  const char* machine;
  const char* magic;
  const char* dir64;
};

inline constexpr Amd64Names kAmd64Names[] = {
    {kAddress32, "Unknown", "Unknown", "UNKNOWN"},
    {kAddress64, "AMD64 (x64)", "The file is a 64-bit executable image", "DIR64"},
};

}  // namespace ts::pe::testing
