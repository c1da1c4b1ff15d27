#include "wine/support/gui_counts.h"

#include "wine/support/wait.h"

namespace ts::test {

namespace {

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

BOOL CALLBACK CountWindow(HWND w, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  ::EnumChildWindows(w, CountChild, count);
  return TRUE;
}

}  // namespace

GuiCounts CurrentGuiCounts() {
  PumpMessages();
  GuiCounts c;
  c.live = CurrentLiveCounts();
  c.slots = ProbeHandleSlots();
  c.gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  c.user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  ::EnumThreadWindows(::GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&c.windows));
  return c;
}

std::ostream& operator<<(std::ostream& out, const GuiCounts& c) {
  out << c.live << "; " << c.slots.size() << " slots from " << (c.slots.empty() ? 0 : c.slots.front())
      << "; gdi " << c.gdi << ", user " << c.user << ", windows " << c.windows;
  return out;
}

}  // namespace ts::test
