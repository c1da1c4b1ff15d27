#pragma once
// The names the object tree window makes: the atom a Delphi program
// registers for itself, and the text of a component's node.
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// "Delphi" + the process identifier in 8 upper-case hex digits.
std::string DelphiAtomName(uint32_t processId);

// Stands in for a name that is empty or only blanks.
inline constexpr char kNoName[] = "None";

// The component's name (kNoName when blank) + ": " + its class name.
std::string ObjectNodeText(std::string_view name, std::string_view className);

}  // namespace ts
