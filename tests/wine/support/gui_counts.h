#pragma once
// What a window that opens and closes must give back: owned handles, kernel
// handle slots, GDI and USER objects and the thread's windows.
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "wine/support/live_handles.h"

namespace ts::test {

struct GuiCounts {
  LiveCounts live;
  std::vector<uintptr_t> slots;
  DWORD gdi = 0;
  DWORD user = 0;
  int windows = 0;  // the thread's windows, children included (Wine counts no USER objects)
  bool operator==(const GuiCounts&) const = default;
};

GuiCounts CurrentGuiCounts();
std::ostream& operator<<(std::ostream& out, const GuiCounts& c);

}  // namespace ts::test
