#pragma once
// The figures the progress window shows for the search and the save loop.
#include <cstdint>
#include <string>

#include "base/address_width.h"
#include "base/memory_source.h"
#include "base/module_list.h"
#include "base/region_info.h"

namespace ts {

// Gauge position: (address - start) / 1000 * 100 / ((finish - start) / 1000),
// both differences unsigned at the address width, rounded half to even and
// kept within 0..100 (0 when finish equals start).
int GaugePercent(uint64_t address, uint64_t start, uint64_t finish, AddressWidth width);

// "%4.3f" of bytes / 1024 / 1024 with the given decimal separator.
std::string Megabytes(uint64_t bytes, char decimalSeparator = '.');

// The detail labels of the progress window.
struct ProgressLabels {
  std::string CurAddr;     // lbCurAddr
  std::string Size;        // lbSize
  std::string Founded;     // lbFounded
  std::string CurMod;      // lbCurMod
  std::string ModSize;     // lbModSize
  std::string SizeFromReg;  // LbSizeFromReg
  std::string RegSize;     // lbRegSize
  std::string PageState;   // lbPageState
  std::string PageProt;    // lbPageProt
};

// The labels as ResetProgressLabels leaves them.
ProgressLabels ResetLabels(uint64_t start, AddressWidth width);

// The labels of one chunk (ShowSearchProgress, ShowSaveProgress).
ProgressLabels ChunkLabels(uint64_t address, uint64_t start, const RegionInfo& region,
                           const ModuleList& modules, uint32_t hits, AddressWidth width,
                           char decimalSeparator = '.');

// The labels a candidate offset rewrites: CurAddr, Size, Founded, SizeFromReg.
ProgressLabels CandidateLabels(uint64_t address, uint64_t progressStart, uint32_t hits,
                               uint64_t offset, AddressWidth width,
                               char decimalSeparator = '.');

}  // namespace ts
