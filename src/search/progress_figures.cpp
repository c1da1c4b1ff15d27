#include "search/progress_figures.h"

#include <cmath>
#include <cstdio>

#include "base/hex_text.h"

namespace ts {
namespace {

const std::string kNone = "NONE";
const std::string kZero = "0";

}  // namespace

int GaugePercent(uint64_t address, uint64_t start, uint64_t finish, AddressWidth width) {
  const double done = static_cast<double>(width.Wrap(address - start));
  const double total = static_cast<double>(width.Wrap(finish - start));
  if (total == 0) return 0;
  const double value = std::nearbyint(done / 1000 * 100 / (total / 1000));  // half to even
  if (!(value > 0)) return 0;
  return value > 100 ? 100 : static_cast<int>(value);
}

std::string Megabytes(uint64_t bytes, char decimalSeparator) {
  char text[64];
  std::snprintf(text, sizeof text, "%4.3f", static_cast<double>(bytes) / 1024 / 1024);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = decimalSeparator;
  return s;
}

ProgressLabels ResetLabels(uint64_t start, AddressWidth width) {
  ProgressLabels l;
  l.CurAddr = IntToHex(start, width.digits);
  l.Size = l.Founded = l.RegSize = l.SizeFromReg = kZero;
  l.CurMod = l.PageProt = l.PageState = kNone;
  l.ModSize = kZero;
  return l;
}

ProgressLabels ChunkLabels(uint64_t address, uint64_t start, const RegionInfo& region,
                           const ModuleList& modules, uint32_t hits, AddressWidth width,
                           char decimalSeparator) {
  ProgressLabels l;
  l.CurAddr = IntToHex(address, width.digits);
  l.Size = Megabytes(width.Wrap(address - start), decimalSeparator);
  l.Founded = std::to_string(hits);
  if (const TInfoModules* m = FindModule(modules, address, width)) {
    l.CurMod = m->Name;
    l.ModSize = Megabytes(m->Size, decimalSeparator);
  } else {
    l.CurMod = kNone;
    l.ModSize = kZero;
  }
  l.PageProt = ProtectName(region.Protect);
  l.RegSize = std::to_string(region.RegionSize);
  l.SizeFromReg = kZero;
  l.PageState = StateName(region.State);
  return l;
}

ProgressLabels CandidateLabels(uint64_t address, uint64_t progressStart, uint32_t hits,
                               uint64_t offset, AddressWidth width, char decimalSeparator) {
  ProgressLabels l;
  l.CurAddr = IntToHex(address, width.digits);
  l.Size = Megabytes(width.Wrap(address - progressStart), decimalSeparator);
  l.Founded = std::to_string(hits);
  l.SizeFromReg = std::to_string(offset);
  return l;
}

}  // namespace ts
