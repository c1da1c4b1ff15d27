#pragma once
// Rules of the main list that need no operating system: the name and path a
// row shows, the sort order of its columns, the popup menu's item states and
// the figures of the About box.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/column_sort.h"
#include "base/path_text.h"

namespace ts::app {

// Whether a path names an existing file (not a directory).
using FileExistsFn = std::function<bool(const std::string&)>;

// The path a process row shows: the system directory's file of that name when
// it exists, else the module name as returned.
std::string ProcessRowPath(const std::string& systemDir, const std::string& moduleName, const FileExistsFn& exists);
// The path a driver row shows: the system directory's file, then the one in
// its Drivers folder, else the returned name.
std::string DriverRowPath(const std::string& systemDir, const std::string& driverName, const FileExistsFn& exists);

// Column-click sorting (the state is a ColumnSort): a click on the third
// column sorts nothing and leaves the state as it is.
bool ColumnSorts(int columnIndex);
// Compares two rows' texts of the sort key in the sort's direction.
int CompareRowTexts(const ColumnSort& sort, std::string_view a, std::string_view b);

// Priority classes.
inline constexpr uint32_t kIdlePriority = 0x40, kNormalPriority = 0x20, kHighPriority = 0x80,
                          kRealTimePriority = 0x100;

// The popup menu's states before it shows.
struct PopupState {
  bool kill, extractIcon, dump, info, copyPath, windows, objectTree, prioritet;
  bool newItem = true, peInfo = true;
  // The radio item to check (0 = leave the group as it is): one of the
  // priority classes above.
  uint32_t checkPriority = 0;
};
// selected: number of selected rows; priorityClass: the class read from the
// selected row's process (nullopt when it could not be opened or read 0).
PopupState ComputePopupState(int selected, std::optional<uint32_t> priorityClass);

// "Count: n".
std::string CountText(int rows);

// About box figures.
std::string TotalPhysText(uint64_t totalPhys);
std::string MemoryLoadText(uint64_t totalPhys, uint64_t availPhys);
std::string VersionText(uint32_t fileVersionMS, uint32_t fileVersionLS);

}  // namespace ts::app
