#pragma once
// The node texts of the thread windows' tree.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/address_width.h"

namespace ts {

// Stands in for a title that is empty or only blanks and control characters.
inline constexpr char kNoTitle[] = "...???";

// "Thread(" + the identifier in 8 hex digits + ")".
std::string ThreadNodeText(uint32_t threadId);

// "H(handle) CN(class) T(title) HI(instance)": the handle in 8 hex digits,
// the instance at the edition's address width.
std::string WindowNodeText(uint32_t handle, std::string_view className, std::string_view title,
                           uint64_t instance, AddressWidth width = kEditionAddress);

}  // namespace ts
