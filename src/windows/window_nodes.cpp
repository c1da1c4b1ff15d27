#include "windows/window_nodes.h"

#include "base/blank_text.h"
#include "base/hex_text.h"

namespace ts {

std::string ThreadNodeText(uint32_t threadId) { return "Thread(" + IntToHex(threadId, kIdDigits) + ")"; }

std::string WindowNodeText(uint32_t handle, std::string_view className, std::string_view title,
                           uint64_t instance, AddressWidth width) {
  std::string text = "H(" + IntToHex(handle, kIdDigits) + ") CN(";
  text.append(className);
  text += ") T(";
  text.append(IsBlankText(title) ? std::string_view(kNoTitle) : title);
  text += ") HI(" + IntToHex(width.Wrap(instance), width.digits) + ")";
  return text;
}

}  // namespace ts
