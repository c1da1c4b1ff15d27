#pragma once
// Names of the PE header fields' values, as the pages show them.
#include <cstdint>
#include <string>

#include "base/address_width.h"

namespace ts::pe {

std::string DirectoryName(unsigned index);
std::string SignatureName(uint32_t signature);
// The 64-bit values (AMD64 and ARM64 machines, the PE32+ magic, the DIR64
// relocation) are named only at 64-bit width; at 32 bits they give the default.
std::string MachineName(uint16_t machine, AddressWidth width);
std::string FileFlagsName(uint16_t characteristics);
std::string MagicName(uint16_t magic, AddressWidth width);
std::string SubsystemName(uint16_t subsystem);
std::string DllFlagsName(uint16_t characteristics);
// A section's Characteristics broken into flag texts, largest flag first.
std::string SectionFlagsText(uint32_t characteristics);
std::string ResourceTypeName(uint16_t id);
// By the top 4 bits of a relocation entry.
std::string RelocationTypeName(unsigned type, AddressWidth width);
std::string DebugTypeName(uint32_t type);

}  // namespace ts::pe
