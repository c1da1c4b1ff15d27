#include "pe/pe_names.h"

#include <iterator>
#include <utility>

namespace ts::pe {
namespace {

template <class T, size_t N>
std::string Lookup(const std::pair<T, const char*> (&table)[N], T value, const char* fallback) {
  for (const auto& [v, text] : table)
    if (v == value) return text;
  return fallback;
}

// The table, then at 64-bit width the values only that edition names.
template <class T, size_t N, size_t M>
std::string Lookup(const std::pair<T, const char*> (&table)[N],
                   const std::pair<T, const char*> (&table64)[M], AddressWidth width, T value,
                   const char* fallback) {
  if (width.bits == 64)
    for (const auto& [v, text] : table64)
      if (v == value) return text;
  return Lookup(table, value, fallback);
}

}  // namespace

std::string DirectoryName(unsigned index) {
  static const char* const kNames[] = {
      "Export", "Import", "Resource", "Exception", "Security", "Basereloc", "Debug", "Copyright",
      "Globalptr", "Tls", "Load Config", "Bound Import", "Iat", "Delay Import", "Com Description"};
  if (index < std::size(kNames)) return kNames[index];
  return "DataDirectory (" + std::to_string(index) + ")";
}

std::string SignatureName(uint32_t signature) {
  static const std::pair<uint32_t, const char*> kTable[] = {
      {0x454C, "OS2 LE"}, {0x454E, "OS2"}, {0x4550, "NT/VXD"}, {0x5A4D, "DOS"}};
  return Lookup(kTable, signature, "UNKNOWN");
}

std::string MachineName(uint16_t machine, AddressWidth width) {
  static const std::pair<uint16_t, const char*> kTable[] = {
      {0, "Unknown"},
      {0x14C, "Intel 386"},
      {0x162, "MIPS little-endian, 0x160 big-endian"},
      {0x166, "MIPS little-endian"},
      {0x168, "MIPS little-endian"},
      {0x184, "Alpha AXP"},
      {0x1F0, "IBM PowerPC Little-Endian"}};
  static const std::pair<uint16_t, const char*> kTable64[] = {{0x8664, "AMD64 (x64)"},
                                                              {0xAA64, "ARM64 Little-Endian"}};
  return Lookup(kTable, kTable64, width, machine, "Unknown");
}

std::string FileFlagsName(uint16_t characteristics) {
  static const std::pair<uint16_t, const char*> kTable[] = {
      {0x0001, "Relocation info stripped from file"},
      {0x0002, "File is executable  (i.e. no unresolved externel references)"},
      {0x0004, "Line nunbers stripped from file"},
      {0x0008, "Local symbols stripped from file"},
      {0x0010, "Agressively trim working set"},
      {0x0080, "Bytes of machine word are reversed"},
      {0x0100, "32 bit word machine"},
      {0x0200, "Debugging info stripped from file in .DBG file"},
      {0x0400, "If Image is on removable media, copy and run from the swap file"},
      {0x0800, "If Image is on Net, copy and run from the swap file"},
      {0x1000, "System File"},
      {0x2000, "File is a DLL"},
      {0x4000, "File should only be run on a UP machine"},
      {0x8000, "Bytes of machine word are reversed"}};
  return Lookup(kTable, characteristics, "Unknown");
}

std::string MagicName(uint16_t magic, AddressWidth width) {
  static const std::pair<uint16_t, const char*> kTable[] = {
      {0x107, "The file is a ROM image"}, {0x10B, "The file is an executable image"}};
  static const std::pair<uint16_t, const char*> kTable64[] = {
      {0x20B, "The file is a 64-bit executable image"}};
  return Lookup(kTable, kTable64, width, magic, "Unknown");
}

std::string SubsystemName(uint16_t subsystem) {
  static const std::pair<uint16_t, const char*> kTable[] = {
      {0, "Unknown subsystem"},
      {1, "Image doesn't require a subsystem"},
      {2, "Image runs in the Windows GUI subsystem"},
      {3, "Image runs in the Windows character subsystem"},
      {5, "image runs in the OS/2 character subsystem"},
      {7, "image run  in the Posix character subsystem"},
      {8, "image run  in the 8 subsystem"}};
  return Lookup(kTable, subsystem, "Unknown");
}

std::string DllFlagsName(uint16_t characteristics) {
  static const std::pair<uint16_t, const char*> kTable[] = {
      {1, "Reserved"}, {2, "Reserved"}, {4, "Reserved"}, {8, "Reserved"}, {0x2000, "A WDM driver"}};
  return Lookup(kTable, characteristics, "Unknown");
}

std::string SectionFlagsText(uint32_t characteristics) {
  // Largest flag first; the alignment values are taken as numbers.
  static const std::pair<uint32_t, const char*> kFlags[] = {
      {0x80000000, "Can be write."},
      {0x40000000, "Can be read."},
      {0x20000000, "Can be executed as code."},
      {0x10000000, "Can be shared in memory."},
      {0x08000000, "Cannot be paged."},
      {0x04000000, "Cannot be cached."},
      {0x02000000, "Can be discarded as needed."},
      {0x01000000, "Extended relocations."},
      {0x00700000, "Align data on a 64-byte."},
      {0x00600000, "Align data on a 32-byte."},
      {0x00500000, "Align data on a 16-byte."},
      {0x00400000, "Align data on a 8-byte."},
      {0x00300000, "Align data on a 4-byte."},
      {0x00200000, "Align data on a 2-byte."},
      {0x00100000, "Align data on a 1-byte."},
      {0x00080000, "Reserved."},
      {0x00040000, "Reserved."},
      {0x00020000, "Reserved."},
      {0x00008000, "Reserved."},
      {0x00001000, "COMDAT data."},
      {0x00000800, "Reserved."},
      {0x00000200, "Reserved."},
      {0x00000100, "Reserved."},
      {0x00000080, "Uninitialized data."},
      {0x00000040, "Initialized data."},
      {0x00000020, "Executable code."},
      {0x00000008, "Reserved."}};
  std::string text;
  uint32_t rest = characteristics;
  while (rest != 0) {
    const std::pair<uint32_t, const char*>* pick = nullptr;
    for (const auto& flag : kFlags)
      if (flag.first <= rest) {
        pick = &flag;
        break;
      }
    if (pick == nullptr) break;
    text += pick->second;
    rest -= pick->first;
  }
  return text;
}

std::string ResourceTypeName(uint16_t id) {
  static const std::pair<uint16_t, const char*> kTable[] = {
      {1, "CURSOR"},        {2, "BITMAP"},         {3, "ICON"},         {4, "MENU"},
      {5, "DIALOG"},        {6, "STRING"},         {7, "FONTDIR"},      {8, "FONT"},
      {9, "ACCELERATORS"},  {10, "RCDATA"},        {11, "MESSAGETABLE"}, {12, "GROUP CURSOR"},
      {14, "GROUP ICON"},   {16, "VERSION"},       {0x2000, "NEWRESOURCE"}, {0x2002, "NEWBITMAP"},
      {0x2004, "NEWMENU"},  {0x2005, "NEWDIALOG"}, {0x7FFF, "ERROR"}};
  for (const auto& [v, text] : kTable)
    if (v == id) return text;
  return "Unknown (" + std::to_string(id) + ")";
}

std::string RelocationTypeName(unsigned type, AddressWidth width) {
  static const char* const kNames[] = {"ABSOLUTE",     "HIGH",        "LOW",        "HIGHLOW",
                                       "HIGHADJ",      "MIPS_JMPADDR", "I860_BRADDR", "I860_SPLIT"};
  constexpr unsigned kDir64 = 10;
  if (width.bits == 64 && type == kDir64) return "DIR64";
  return type < std::size(kNames) ? kNames[type] : "UNKNOWN";
}

std::string DebugTypeName(uint32_t type) {
  static const char* const kNames[] = {"UNKNOWN/BORLAND", "COFF",      "CODEVIEW", "FPO",
                                       "MISC",            "EXCEPTION", "FIXUP"};
  return type < std::size(kNames) ? kNames[type] : "UNKNOWN";
}

}  // namespace ts::pe
