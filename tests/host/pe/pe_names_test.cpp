// The decoding tables of the PE pages.
#include <gtest/gtest.h>

#include <functional>

#include "pe/pe_names.h"

namespace ts::pe {
namespace {

struct NameCase {
  const char* table;
  std::function<std::string()> name;
  const char* expected;
};

TEST(PeNames, TablesMatchWholeValuesAndFallBackToTheirDefault) {
  const NameCase cases[] = {
      {"dir 0", [] { return DirectoryName(0); }, "Export"},
      {"dir 10", [] { return DirectoryName(10); }, "Load Config"},
      {"dir 14", [] { return DirectoryName(14); }, "Com Description"},
      {"dir 15", [] { return DirectoryName(15); }, "DataDirectory (15)"},
      {"sig", [] { return SignatureName(0x4550); }, "NT/VXD"},
      {"sig other", [] { return SignatureName(0x00004551); }, "UNKNOWN"},
      {"machine", [] { return MachineName(0x14C, kAddress32); }, "Intel 386"},
      {"machine 162", [] { return MachineName(0x162, kAddress32); }, "MIPS little-endian, 0x160 big-endian"},
      {"flags 2", [] { return FileFlagsName(0x0002); },
       "File is executable  (i.e. no unresolved externel references)"},
      {"flags 102", [] { return FileFlagsName(0x0102); }, "Unknown"},
      {"flags 10F", [] { return FileFlagsName(0x010F); }, "Unknown"},
      {"flags 8000", [] { return FileFlagsName(0x8000); }, "Bytes of machine word are reversed"},
      {"magic", [] { return MagicName(0x10B, kAddress32); }, "The file is an executable image"},
      {"subsystem 3", [] { return SubsystemName(3); }, "Image runs in the Windows character subsystem"},
      {"subsystem 4", [] { return SubsystemName(4); }, "Unknown"},
      {"subsystem 7", [] { return SubsystemName(7); }, "image run  in the Posix character subsystem"},
      {"subsystem 9", [] { return SubsystemName(9); }, "Unknown"},
      {"dll 8", [] { return DllFlagsName(8); }, "Reserved"},
      {"dll 2000", [] { return DllFlagsName(0x2000); }, "A WDM driver"},
      {"dll 140", [] { return DllFlagsName(0x140); }, "Unknown"},
      {"res 12", [] { return ResourceTypeName(12); }, "GROUP CURSOR"},
      {"res 13", [] { return ResourceTypeName(13); }, "Unknown (13)"},
      {"res 2005", [] { return ResourceTypeName(0x2005); }, "NEWDIALOG"},
      {"reloc 3", [] { return RelocationTypeName(3, kAddress32); }, "HIGHLOW"},
      {"reloc 7", [] { return RelocationTypeName(7, kAddress32); }, "I860_SPLIT"},
      {"debug 0", [] { return DebugTypeName(0); }, "UNKNOWN/BORLAND"},
      {"debug 2", [] { return DebugTypeName(2); }, "CODEVIEW"},
      {"debug 7", [] { return DebugTypeName(7); }, "UNKNOWN"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(c.name(), c.expected) << c.table;
}

// The 64-bit values are named only at 64-bit width; every 32-bit value keeps
// its text at both widths.
TEST(PeNames, SixtyFourBitValuesAreNamedOnlyAtSixtyFourBits) {
  const struct {
    const char* what;
    std::function<std::string(AddressWidth)> name;
    const char* at32;
    const char* at64;
  } cases[] = {
      {"machine 8664", [](AddressWidth w) { return MachineName(0x8664, w); }, "Unknown", "AMD64 (x64)"},
      {"machine AA64", [](AddressWidth w) { return MachineName(0xAA64, w); }, "Unknown",
       "ARM64 Little-Endian"},
      {"machine 14C", [](AddressWidth w) { return MachineName(0x14C, w); }, "Intel 386", "Intel 386"},
      {"machine 0", [](AddressWidth w) { return MachineName(0, w); }, "Unknown", "Unknown"},
      {"machine 1C4", [](AddressWidth w) { return MachineName(0x1C4, w); }, "Unknown", "Unknown"},
      {"magic 20B", [](AddressWidth w) { return MagicName(0x20B, w); }, "Unknown",
       "The file is a 64-bit executable image"},
      {"magic 10B", [](AddressWidth w) { return MagicName(0x10B, w); },
       "The file is an executable image", "The file is an executable image"},
      {"magic 107", [](AddressWidth w) { return MagicName(0x107, w); }, "The file is a ROM image",
       "The file is a ROM image"},
      {"magic 20C", [](AddressWidth w) { return MagicName(0x20C, w); }, "Unknown", "Unknown"},
      {"reloc 10", [](AddressWidth w) { return RelocationTypeName(10, w); }, "UNKNOWN", "DIR64"},
      {"reloc 3", [](AddressWidth w) { return RelocationTypeName(3, w); }, "HIGHLOW", "HIGHLOW"},
      {"reloc 0", [](AddressWidth w) { return RelocationTypeName(0, w); }, "ABSOLUTE", "ABSOLUTE"},
      {"reloc 7", [](AddressWidth w) { return RelocationTypeName(7, w); }, "I860_SPLIT", "I860_SPLIT"},
      {"reloc 8", [](AddressWidth w) { return RelocationTypeName(8, w); }, "UNKNOWN", "UNKNOWN"},
      {"reloc 11", [](AddressWidth w) { return RelocationTypeName(11, w); }, "UNKNOWN", "UNKNOWN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name(kAddress32), c.at32) << c.what;
    EXPECT_EQ(c.name(kAddress64), c.at64) << c.what;
  }
}

TEST(PeNames, SectionFlagsTakeTheLargestListedFlagFirst) {
  const struct {
    uint32_t value;
    const char* text;
  } cases[] = {
      {0x60000020, "Can be read.Can be executed as code.Executable code."},
      {0xC0000040, "Can be write.Can be read.Initialized data."},
      // The alignment field is taken as a number: A = 7 + 3.
      {0x00A00000, "Align data on a 64-byte.Align data on a 4-byte."},
      {0x00000000, ""},
      // Bits 1, 2 and 4 are not listed and add nothing.
      {0x00000007, ""},
      {0x00000028, "Executable code.Reserved."},
      {0x0000100F, "COMDAT data.Reserved."},
  };
  for (const auto& c : cases) EXPECT_EQ(SectionFlagsText(c.value), c.text) << std::hex << c.value;
}

}  // namespace
}  // namespace ts::pe
