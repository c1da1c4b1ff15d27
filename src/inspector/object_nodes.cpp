#include "inspector/object_nodes.h"

#include "base/blank_text.h"
#include "base/hex_text.h"

namespace ts {

std::string DelphiAtomName(uint32_t processId) { return "Delphi" + IntToHex(processId, 8); }

std::string ObjectNodeText(std::string_view name, std::string_view className) {
  std::string text(IsBlankText(name) ? std::string_view(kNoName) : name);
  text += ": ";
  text += className;
  return text;
}

}  // namespace ts
