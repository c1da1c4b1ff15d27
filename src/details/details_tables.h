#pragma once
// Rules of the process details window that need no operating system: the
// pages' columns, the name tables, the sort rules and the information
// figures.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/address_width.h"
#include "base/column_sort.h"

namespace ts::details {

// Page indexes of the details window; a hidden tab keeps its index.
enum class DetailsPage { Modules = 0, Threads = 1, Heaps = 2, Memory = 3, Information = 4 };

// "%d (IDLE)" for 4, "(NORMAL)" for 8, "(HIGH)" for 13, "(REAL_TIME)" for 24,
// "(NONE)" otherwise.
std::string BasePriorityText(int32_t n);
// The thread's priority delta with its level name.
std::string ThreadDeltaText(int32_t n);
// A 9x heap block's flags: "FIXED", "FREE", "MOVEABLE" or "NONE".
std::string HeapFlagsText(uint32_t flags);
// A working-set entry: its protection by the low 4 bits, ", Shareable" when
// bit 8 is set.
std::string WorkingSetFlagsText(uint64_t entry);
// The page address of a working-set entry (the low 12 bits cleared).
constexpr uint64_t WorkingSetPage(uint64_t entry) { return entry & ~uint64_t{0xFFF}; }

// How a column's rows compare when its header is clicked.
enum class CompareKind {
  Text,    // case-insensitive, only a-z folded
  Number,  // both texts read as 64-bit hexadecimal numbers
  Last,    // the comparison chosen last in the window ("OwnerProcessID")
};
enum class ColumnAlign { Left, Right, Center };

struct ColumnDef {
  const char* caption;
  ColumnAlign align;
  CompareKind compare;
};

// The columns of a list page on a family (the Information page has none).
std::span<const ColumnDef> PageColumns(DetailsPage page, bool nt);

// "Count Modules: n", "Count Threads: n", "Count Heaps: n",
// "Count Page Addr: n".
std::string PageCountText(DetailsPage page, int rows);

// Comparisons of two cell texts; the result is negated when not ascending.
int CompareCellText(std::string_view a, std::string_view b, bool ascending);
// Texts that are not hexadecimal numbers read as 0.
int CompareCellNumber(std::string_view a, std::string_view b, bool ascending);

// The sort state of a details window, shared by all its pages.
class DetailsSort {
 public:
  // What a click sorts by: the key (-1 = the caption) and the comparison.
  struct Order {
    int key;
    bool ascending;
    // nullopt: rows ordered by their caption text (no comparison chosen
    // yet when "OwnerProcessID" was clicked).
    std::optional<CompareKind> compare;
  };
  // Applies a click on `columnIndex` of a page with these columns.
  Order Click(std::span<const ColumnDef> columns, int columnIndex);
  // Compares two rows' texts under an order.
  static int Compare(const Order& order, std::string_view a, std::string_view b);

  ColumnSort sort;  // FSortColumn, FSortAscending
  std::optional<CompareKind> lastCompare;
};

// Whole megabytes of a byte count, halves rounded to the even neighbour.
uint64_t RoundedMegabytes(uint64_t bytes);

// The eight "System Info" values, in table order.
struct SystemFigures {
  uint32_t pageSize;
  uint32_t memoryLoad;
  uint64_t totalPhys, availPhys, totalPageFile, availPageFile, totalVirtual, availVirtual;
};
struct SystemInfoTexts {
  std::string pageSize, memLoad, totalPhys, availPhys, totalPageFile, availPageFile, totalVirtual, availVirtual;
};
SystemInfoTexts FormatSystemInfo(const SystemFigures& f);

// The "Process Info" values.
struct ProcessInfoTexts {
  std::string size, usage, processId, defaultHeapId, moduleId, countThreads, parentId, prioritet, flag;
};
// From the native query's record.
ProcessInfoTexts ProcessInfoFromNative(uint32_t processId, uint32_t parentId, uint32_t threadCount,
                                       int32_t basePriority);
// From the 9x process record.
struct ProcessRecordFields {
  uint32_t dwSize, cntUsage, th32ProcessID;
  uint64_t th32DefaultHeapID;
  uint32_t th32ModuleID, cntThreads, th32ParentProcessID;
  int32_t pcPriClassBase;
  uint32_t dwFlags;
};
ProcessInfoTexts ProcessInfoFrom9x(const ProcessRecordFields& r, AddressWidth width);

// The thread priority levels of the popup's radio items, in menu order.
struct ThreadPriorityLevel {
  const char* name;     // the item's name
  const char* caption;  // its caption
  int level;
};
std::span<const ThreadPriorityLevel> ThreadPriorityLevels();
// The index of a level in that table, or -1 for any other value.
int ThreadPriorityIndex(int level);

}  // namespace ts::details
