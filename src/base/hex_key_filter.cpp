#include "base/hex_key_filter.h"

namespace ts {

char HexKeyFilter(char key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || key == 8) return key;
  if (key >= 'a' && key <= 'f') return static_cast<char>(key - 'a' + 'A');
  return 0;
}

bool DropAddressKey(unsigned virtualKey, bool shift, bool ctrl, bool refuseCtrl) {
  constexpr unsigned kInsert = 45;
  if (virtualKey == kInsert && shift) return true;
  return refuseCtrl && ctrl;
}

}  // namespace ts
