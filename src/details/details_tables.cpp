#include "details/details_tables.h"

#include <array>

#include "base/hex_text.h"
#include "base/text_compare.h"

namespace ts::details {

std::string BasePriorityText(int32_t n) {
  const char* name = "NONE";
  switch (n) {
    case 4: name = "IDLE"; break;
    case 8: name = "NORMAL"; break;
    case 13: name = "HIGH"; break;
    case 24: name = "REAL_TIME"; break;
    default: break;
  }
  return std::to_string(n) + " (" + name + ")";
}

std::string ThreadDeltaText(int32_t n) {
  const char* name = "NONE";
  switch (n) {
    case 0: name = "NORMAL"; break;
    case 1: name = "ABOVE_NORMAL"; break;
    case 2: name = "HIGHEST"; break;
    case 15: name = "TIME_CRITICAL"; break;
    case -15: name = "IDLE"; break;
    case -2: name = "LOWEST"; break;
    case -1: name = "BELOW_NORMAL"; break;
    default: break;
  }
  return std::to_string(n) + " (" + name + ")";
}

std::string HeapFlagsText(uint32_t flags) {
  switch (flags) {
    case 1: return "FIXED";
    case 2: return "FREE";
    case 4: return "MOVEABLE";
    default: return "NONE";
  }
}

std::string WorkingSetFlagsText(uint64_t entry) {
  std::string text;
  switch (entry & 0xF) {
    case 1: text = "Read-only"; break;
    case 2: text = "Executable"; break;
    case 4: text = "Read/write"; break;
    case 5: text = "Copy on write"; break;
    default: text = "Unknown"; break;
  }
  if (entry & 0x100) text += ", Shareable";
  return text;
}

namespace {
constexpr auto L = ColumnAlign::Left;
constexpr auto R = ColumnAlign::Right;
constexpr auto C = ColumnAlign::Center;
constexpr auto T = CompareKind::Text;
constexpr auto N = CompareKind::Number;

constexpr ColumnDef kModulesNT[] = {
    {"Modules", L, T},     {"BaseAddr", R, N},  {"BaseSize in bytes", R, N}, {"EntryPoint", C, N},
    {"GlobalUsage", C, N}, {"ProcUsage", C, N}, {"ModuleID", R, N},          {"ProcessID", R, N},
    {"hModule", R, N},     {"ExePath", L, T},
};
constexpr ColumnDef kModules9x[] = {
    {"Modules", L, T},  {"BaseAddr", R, N},  {"BaseSize in bytes", R, N}, {"GlobalUsage", C, N}, {"ProcUsage", C, N},
    {"ModuleID", R, N}, {"ProcessID", R, N}, {"hModule", R, N},           {"ExePath", L, T},
};
constexpr ColumnDef kThreads[] = {
    {"ThreadID", R, N}, {"BasePri", L, T}, {"DeltaPri", L, T}, {"Usage", C, N}, {"OwnerProcessID", R, CompareKind::Last},
};
constexpr ColumnDef kHeaps[] = {
    {"HeapID", R, N}, {"Address", R, N}, {"BlockSize in bytes", R, N}, {"Flags", L, T}, {"LockCount", C, N},
    {"hHandle", R, N},
};
constexpr ColumnDef kMemory[] = {
    {"Page address", L, N},
    {"Type", R, T},
    {"Mem Map File", R, T},
};
}  // namespace

std::span<const ColumnDef> PageColumns(DetailsPage page, bool nt) {
  switch (page) {
    case DetailsPage::Modules: return nt ? std::span<const ColumnDef>(kModulesNT) : std::span<const ColumnDef>(kModules9x);
    case DetailsPage::Threads: return kThreads;
    case DetailsPage::Heaps: return kHeaps;
    case DetailsPage::Memory: return kMemory;
    case DetailsPage::Information: break;
  }
  return {};
}

std::string PageCountText(DetailsPage page, int rows) {
  const char* prefix = "";
  switch (page) {
    case DetailsPage::Modules: prefix = "Count Modules: "; break;
    case DetailsPage::Threads: prefix = "Count Threads: "; break;
    case DetailsPage::Heaps: prefix = "Count Heaps: "; break;
    case DetailsPage::Memory: prefix = "Count Page Addr: "; break;
    case DetailsPage::Information: break;
  }
  return prefix + std::to_string(rows);
}

int CompareCellText(std::string_view a, std::string_view b, bool ascending) {
  const int r = CompareTextAscii(a, b);
  const int sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
  return ascending ? sign : -sign;
}

int CompareCellNumber(std::string_view a, std::string_view b, bool ascending) {
  uint64_t x = 0, y = 0;
  if (!TryHexToUInt(a, x)) x = 0;
  if (!TryHexToUInt(b, y)) y = 0;
  const int r = x < y ? -1 : (x > y ? 1 : 0);
  return ascending ? r : -r;
}

DetailsSort::Order DetailsSort::Click(std::span<const ColumnDef> columns, int columnIndex) {
  sort.Click(columnIndex);
  std::optional<CompareKind> compare;
  if (columnIndex >= 0 && columnIndex < static_cast<int>(columns.size())) {
    const CompareKind kind = columns[columnIndex].compare;
    if (kind == CompareKind::Last) {
      compare = lastCompare;
    } else {
      compare = kind;
      lastCompare = kind;
    }
  } else {
    compare = lastCompare;
  }
  return Order{sort.column, sort.ascending, compare};
}

int DetailsSort::Compare(const Order& order, std::string_view a, std::string_view b) {
  if (!order.compare) return CompareCellText(a, b, true);
  return *order.compare == CompareKind::Number ? CompareCellNumber(a, b, order.ascending)
                                               : CompareCellText(a, b, order.ascending);
}

uint64_t RoundedMegabytes(uint64_t bytes) {
  constexpr uint64_t kMb = 1048576;
  const uint64_t whole = bytes / kMb;
  const uint64_t rest = bytes % kMb;
  if (rest > kMb / 2 || (rest == kMb / 2 && (whole & 1))) return whole + 1;
  return whole;
}

SystemInfoTexts FormatSystemInfo(const SystemFigures& f) {
  auto mb = [](uint64_t v) { return std::to_string(RoundedMegabytes(v)) + " Mbyte"; };
  return SystemInfoTexts{
      std::to_string(f.pageSize) + " byte",  std::to_string(f.memoryLoad) + " %", mb(f.totalPhys),
      std::to_string(f.availPhys) + " byte", mb(f.totalPageFile),               mb(f.availPageFile),
      mb(f.totalVirtual),                    mb(f.availVirtual),
  };
}

ProcessInfoTexts ProcessInfoFromNative(uint32_t processId, uint32_t parentId, uint32_t threadCount,
                                       int32_t basePriority) {
  return ProcessInfoTexts{"0",
                          "0",
                          IntToHex(processId, kIdDigits),
                          "0",
                          "0",
                          std::to_string(threadCount),
                          IntToHex(parentId, kIdDigits),
                          std::to_string(basePriority),
                          "0"};
}

ProcessInfoTexts ProcessInfoFrom9x(const ProcessRecordFields& r, AddressWidth width) {
  return ProcessInfoTexts{std::to_string(r.dwSize),
                          std::to_string(r.cntUsage),
                          IntToHex(r.th32ProcessID, kIdDigits),
                          IntToHex(width.Wrap(r.th32DefaultHeapID), width.digits),
                          IntToHex(r.th32ModuleID, kIdDigits),
                          std::to_string(r.cntThreads),
                          IntToHex(r.th32ParentProcessID, kIdDigits),
                          std::to_string(r.pcPriClassBase),
                          std::to_string(r.dwFlags)};
}

namespace {
constexpr ThreadPriorityLevel kLevels[] = {
    {"miThIdle", "IDLE", -15},         {"miThLowest", "LOWEST", -2},   {"miThBelowNormal", "BELOW NORMAL", -1},
    {"miThNormal", "NORMAL", 0},       {"miThAboveNormal", "ABOVE NORMAL", 1}, {"miThHighest", "HIGHEST", 2},
    {"miThTimeCritical", "TIME CRITICAL", 15},
};
}  // namespace

std::span<const ThreadPriorityLevel> ThreadPriorityLevels() { return kLevels; }

int ThreadPriorityIndex(int level) {
  for (size_t i = 0; i < std::size(kLevels); ++i)
    if (kLevels[i].level == level) return static_cast<int>(i);
  return -1;
}

}  // namespace ts::details
