#include "app/process_rows.h"

#include <cmath>
#include <cstdio>

#include "base/text_compare.h"

namespace ts::app {

std::string ProcessRowPath(const std::string& systemDir, const std::string& moduleName, const FileExistsFn& exists) {
  const std::string candidate = systemDir + "\\" + FileNamePart(moduleName);
  return exists(candidate) ? candidate : moduleName;
}

std::string DriverRowPath(const std::string& systemDir, const std::string& driverName, const FileExistsFn& exists) {
  const std::string name = FileNamePart(driverName);
  for (const std::string& candidate : {systemDir + "\\" + name, systemDir + "\\Drivers\\" + name})
    if (exists(candidate)) return candidate;
  return driverName;
}

bool ColumnSorts(int columnIndex) { return columnIndex != 2; }

int CompareRowTexts(const ColumnSort& sort, std::string_view a, std::string_view b) {
  return sort.Directed(CompareTextAscii(a, b));
}

PopupState ComputePopupState(int selected, std::optional<uint32_t> priorityClass) {
  const bool one = selected == 1;
  const bool any = selected >= 1;
  PopupState s{};
  s.kill = any;
  s.prioritet = any;
  s.extractIcon = s.dump = s.info = s.windows = s.objectTree = s.copyPath = one;
  if (any) {
    if (!priorityClass) {
      s.prioritet = false;
    } else {
      switch (*priorityClass) {
        case kNormalPriority:
        case kIdlePriority:
        case kHighPriority:
        case kRealTimePriority: s.checkPriority = *priorityClass; break;
        default: break;
      }
    }
  }
  return s;
}

std::string CountText(int rows) { return "Count: " + std::to_string(rows); }

std::string TotalPhysText(uint64_t totalPhys) {
  // Rounded to the nearest whole kilobyte, halves to even.
  const double kb = std::nearbyint(static_cast<double>(totalPhys) / 1024.0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "Available memory: %.0f KB", kb);
  return buf;
}

std::string MemoryLoadText(uint64_t totalPhys, uint64_t availPhys) {
  if (totalPhys == 0) return "Memory load: 0 %";
  const double load = static_cast<double>(totalPhys - availPhys) / static_cast<double>(totalPhys) * 100.0;
  // No decimals; halves away from zero.
  char buf[64];
  std::snprintf(buf, sizeof buf, "Memory load: %.0f %%", std::round(load));
  return buf;
}

std::string VersionText(uint32_t ms, uint32_t ls) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
  return buf;
}

}  // namespace ts::app
