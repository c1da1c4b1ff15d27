#pragma once
// The PE file as a tree of nodes, each holding its own copy of what its page
// shows. Built from a read-only byte view of the whole file.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/address_width.h"

namespace ts::pe {

// Node kinds; each is also the index of the page that shows the node.
enum Kind : uint8_t {
  kFileName = 0,
  kDosHeader = 1,
  kNtHeader = 2,
  kFileHeader = 3,
  kOptionalHeader = 4,
  kSections = 5,
  kSectionHeader = 6,
  kExports = 7,
  kExport = 8,
  kImports = 9,
  kImport = 10,
  kResources = 11,
  kResource = 12,
  kException = 13,
  kSecurity = 14,
  kBaseRelocs = 15,
  kBaseReloc = 16,
  kDebugs = 17,
  kCopyright = 18,
  kGlobalptr = 19,
  kTls = 20,
  kLoadconfig = 21,
  kBoundImport = 22,
  kIat = 23,
  k13 = 24,
  k14 = 25,
  k15 = 26,
};
inline constexpr unsigned kKindCount = 27;

inline constexpr char kBadPeFormat[] = "Bad PE format.";

using Bytes = std::vector<uint8_t>;

struct TInfFileName {
  std::string path;
};

// Indexes of the section nodes, in table order.
struct SectionList {
  std::vector<size_t> nodes;
};

struct TInfExport {
  uint32_t SlotOffset = 0;  // file position of the function's address slot
  uint32_t Ordinal = 0;
  std::string Name;
};

struct ExportInfo {
  Bytes directory;  // 40 bytes
  std::vector<TInfExport> exports;
};

struct TInfImportName {
  uint16_t Hint = 0;  // the hint, or the ordinal
  std::string Name;
};

struct TInfImport {
  Bytes descriptor;  // 20 bytes
  std::string ModuleName;
  std::vector<TInfImportName> names;
};
using ImportPtr = std::shared_ptr<TInfImport>;
using ImportList = std::vector<ImportPtr>;

struct TInfResource;
using ResourcePtr = std::shared_ptr<TInfResource>;
using ResourceList = std::vector<ResourcePtr>;

struct TInfResource {
  uint8_t Kind = 0;  // 0 data entry, 1 subdirectory
  std::string Text;
  uint16_t TypeId = 0;
  bool Custom = false;
  std::string TypeName;
  int Level = 0;
  Bytes Directory;  // 16-byte header of the directory holding the entry
  Bytes Entry;      // 8 bytes
  ResourceList Children;
  Bytes DataEntry;  // 16 bytes, data entries only
  std::shared_ptr<const Bytes> Data;
};

struct TInfBaseRelocName {
  uint32_t Address = 0;
  std::string TypeName;
};

struct RelocBlock {
  Bytes header;  // 8 bytes
  std::vector<TInfBaseRelocName> entries;
};
using RelocPtr = std::shared_ptr<RelocBlock>;
using RelocList = std::vector<RelocPtr>;

struct DebugList {
  std::vector<Bytes> entries;  // 28 bytes each
};

// Header copies (kinds 1 to 4, 6, 20) are plain Bytes. An optional header of
// 240 bytes (and NT headers of 264) is the 64-bit layout.
using NodeData = std::variant<std::monostate, TInfFileName, Bytes, SectionList, ExportInfo,
                              ImportList, ImportPtr, ResourceList, ResourcePtr, RelocList,
                              RelocPtr, DebugList>;

struct InfoNode {
  std::string text;
  uint8_t kind = 0;
  NodeData data;
  static constexpr size_t kNoParent = static_cast<size_t>(-1);
  size_t parent = kNoParent;
  std::vector<size_t> children;
  bool failed = false;  // a directory whose walk read outside the file
};

// Nodes in creation order, which is the tree's flat (top to bottom) order.
struct Tree {
  std::vector<InfoNode> nodes;
  std::string error;  // "Bad PE format." when the build stopped early or a directory failed
  AddressWidth width = kEditionAddress;  // of the edition whose names the pages give

  size_t AddNode(std::string text, size_t parent, uint8_t kind, NodeData data);
};

// Clears nothing: returns a new tree built from the whole file's bytes, its
// names those of an edition of the given width.
// A read outside the file (or a structure that would make the walk endless or
// unbounded) sets `error`. In the headers or the section table it stops the
// build, keeping the nodes added so far; in a data directory it marks that
// directory's node `failed` (keeping the entries read before) and the
// directories after it are still read.
Tree BuildTree(std::span<const uint8_t> view, std::string_view path,
               AddressWidth width = kEditionAddress);

// The module name without its last four characters.
std::string ShortModuleName(std::string_view moduleName);

struct SectionHeader {
  uint32_t VirtualAddress = 0;
  uint32_t SizeOfRawData = 0;
  uint32_t PointerToRawData = 0;
};

// The file position of an RVA: through the first section whose raw data
// holds it, or the RVA itself (delta 0) when none does.
uint64_t RvaToPointer(std::span<const SectionHeader> sections, uint32_t rva, int64_t& delta);

}  // namespace ts::pe
