#include "search/search_options.h"

namespace ts {

uint32_t PriorityClassOf(int baseItem) {
  static constexpr uint32_t kClasses[] = {0x40, 0x20, 0x80, 0x100};
  return baseItem >= 0 && baseItem < 4 ? kClasses[baseItem] : 0x20;
}

int ThreadPriorityOf(int deltaItem) {
  static constexpr int kPriorities[] = {-15, -2, -1, 0, 1, 2, 15};
  return deltaItem >= 0 && deltaItem < 7 ? kPriorities[deltaItem] : 0;
}

}  // namespace ts
