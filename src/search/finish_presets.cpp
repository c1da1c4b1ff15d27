#include "search/finish_presets.h"

namespace ts {

namespace {

constexpr std::string_view kInformation = "Information";
constexpr std::string_view kWarning = "Warning";

constexpr FinishPreset kPresets32[] = {
    {"40000000", "This address space of process Windows Aplications.\rSize from zero: 1 GByte.", kInformation,
     PresetIcon::Information},
    {"80000000", "This address space of process Windows Aplications.\rSize from zero: 2 GByte.", kInformation,
     PresetIcon::Information},
    {"C0000000", "This address space of process Dos Aplications.\rSize from zero: 3 GByte.", kWarning,
     PresetIcon::Warning},
    {"FFFFFFFF", "This address space of process System Dll.\rSize from zero: 4 GByte.", kWarning,
     PresetIcon::Warning},
};

constexpr FinishPreset kPresets64[] = {
    {"0000200000000000", "This address space of process Windows Aplications.\rSize from zero: 32 TByte.",
     kInformation, PresetIcon::Information},
    {"0000400000000000", "This address space of process Windows Aplications.\rSize from zero: 64 TByte.",
     kInformation, PresetIcon::Information},
    {"0000600000000000", "This address space of process Dos Aplications.\rSize from zero: 96 TByte.", kWarning,
     PresetIcon::Warning},
    {"00007FFFFFFFFFFF", "This address space of process System Dll.\rSize from zero: 128 TByte.", kWarning,
     PresetIcon::Warning},
};

}  // namespace

std::span<const FinishPreset> FinishPresets(AddressWidth width) {
  if (width.bits > 32) return kPresets64;
  return kPresets32;
}

}  // namespace ts
