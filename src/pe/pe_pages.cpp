#include "pe/pe_pages.h"

#include <numeric>

#include "base/hex_text.h"
#include "pe/pe_bytes.h"
#include "pe/pe_names.h"

namespace ts::pe {
namespace {

constexpr char kTimeHint[] = "The time that the linker produced this file";

// A field of a copied structure: offset and size in bytes (shown at twice
// as many digits).
struct FieldSpec {
  const char* name;
  unsigned offset;
  unsigned size;
  const char* hint;
};

uint64_t ReadField(const Bytes& b, unsigned offset, unsigned size) {
  switch (size) {
    case 1: return b[offset];
    case 2: return Word(b, offset);
    case 8: return Qword(b, offset);
    default: return Dword(b, offset);
  }
}

FieldRow SpecRow(const Bytes& b, const FieldSpec& f) {
  return HexField(f.name, ReadField(b, f.offset, f.size), 2 * f.size, f.hint);
}

template <size_t N>
void AddSpecRows(FieldTable& t, const Bytes& b, const FieldSpec (&specs)[N]) {
  for (const FieldSpec& f : specs) t.rows.push_back(SpecRow(b, f));
}

// The field table above a page's list, on a top panel of the given height.
template <size_t N>
void TopFields(Page& page, int height, const Bytes& b, const FieldSpec (&specs)[N]) {
  page.topHeight = height;
  page.fields.emplace();
  if (!b.empty()) AddSpecRows(*page.fields, b, specs);
}

std::vector<unsigned> Columns(unsigned first, unsigned last) {
  std::vector<unsigned> c(last - first + 1);
  std::iota(c.begin(), c.end(), first);
  return c;
}

// "Reserved1 [3]": built by appending (a concatenation chain trips a false
// -Wrestrict in some GCC 12 builds).
std::string IndexedName(const char* prefix, unsigned index) {
  std::string name = prefix;
  name += " [";
  name += std::to_string(index);
  name += ']';
  return name;
}

FieldTable DosHeaderTable(const Bytes& b) {
  static const FieldSpec kHead[] = {
      {"e_magic", 0, 2, "Magic number"},
      {"e_cblp", 2, 2, "Bytes on last page of file"},
      {"e_cp", 4, 2, "Pages in file"},
      {"e_crlc", 6, 2, "Relocations"},
      {"e_cparhdr", 8, 2, "Size of header in paragraphs"},
      {"e_minalloc", 10, 2, "Minimum extra paragraphs needed"},
      {"e_maxalloc", 12, 2, "Maximum extra paragraphs needed"},
      {"e_ss", 14, 2, "Initial (relative) SS value"},
      {"e_sp", 16, 2, "Initial SP value"},
      {"e_csum", 18, 2, "Checksum"},
      {"e_ip", 20, 2, "Initial IP value"},
      {"e_cs", 22, 2, "Initial (relative) CS value"},
      {"e_lfarlc", 24, 2, "File address of relocation table"},
      {"e_ovno", 26, 2, "Overlay number"}};
  static const FieldSpec kOem[] = {{"e_oemid", 36, 2, "OEM identifier (for e_oeminfo)"},
                                   {"e_oeminfo", 38, 2, "OEM information; e_oemid specific"}};
  FieldTable t;
  AddSpecRows(t, b, kHead);
  for (unsigned i = 0; i < 4; ++i)
    t.rows.push_back(HexField(IndexedName("Reserved1", i), Word(b, 28 + 2 * i), 4,
                              "Reserved words"));
  AddSpecRows(t, b, kOem);
  for (unsigned i = 0; i < 10; ++i)
    t.rows.push_back(HexField(IndexedName("Reserved2", i), Word(b, 40 + 2 * i), 4,
                              "Reserved words"));
  t.rows.push_back(HexField("_lfanew", Dword(b, 60), 8, "File address of new exe header"));
  return t;
}

FieldTable FileHeaderTable(const Bytes& b, AddressWidth width) {
  FieldTable t;
  t.rows = {
      HexField("Machine", Word(b, 0), 4, MachineName(Word(b, 0), width)),
      HexField("NumberOfSections", Word(b, 2), 4, "The number of sections in the file"),
      HexField("TimeDateStamp", Dword(b, 4), 8, kTimeHint),
      HexField("PointerToSymbolTable", Dword(b, 8), 8, "The file offset of the COFF symbol table"),
      HexField("NumberOfSymbols", Dword(b, 12), 8, "The number of symbols in the COFF symbol table"),
      HexField("SizeOfOptionalHeader", Word(b, 16), 4,
               "The size of an optional header that can follow this structure"),
      HexField("Characteristics", Word(b, 18), 4, FileFlagsName(Word(b, 18)))};
  return t;
}

FieldTable OptionalHeaderTable(const Bytes& b, AddressWidth width) {
  // The 64-bit layout has no BaseOfData and 8-byte ImageBase, stack and heap
  // sizes.
  const bool wide = b.size() >= 240;
  struct Spec {
    const char* name;
    int offset32, offset64;
    unsigned size32, size64;
    const char* hint;
  };
  static const Spec kRows[] = {
      {"MajorLinkerVersion", 2, 2, 1, 1, "Major version number of the linker"},
      {"MinorLinkerVersion", 3, 3, 1, 1, "Minor version number of the linker"},
      {"SizeOfCode", 4, 4, 4, 4, "The size of the code section"},
      {"SizeOfInitializedData", 8, 8, 4, 4, "The size of the initialized data section"},
      {"SizeOfUninitializedData", 12, 12, 4, 4, "The size of the uninitialized data section"},
      {"AddressOfEntryPoint", 16, 16, 4, 4,
       "Pointer to the entry point function, relative to the image base address"},
      {"BaseOfCode", 20, 20, 4, 4,
       "Pointer to the beginning of the code section, relative to the image base"},
      {"BaseOfData", 24, -1, 4, 0,
       "Pointer to the beginning of the data section, relative to the image base"},
      {"ImageBase", 28, 24, 4, 8,
       "Preferred address of the first byte of the image when it is loaded in memory"},
      {"SectionAlignment", 32, 32, 4, 4, "The alignment, in bytes, of sections loaded in memory"},
      {"FileAlignment", 36, 36, 4, 4,
       "The alignment, in bytes, of the raw data of sections in the image file"},
      {"MajorOperatingSystemVersiont", 40, 40, 2, 2,
       "Major version number of the required operating system"},
      {"MinorOperatingSystemVersion", 42, 42, 2, 2,
       "Minor version number of the required operating system"},
      {"MajorImageVersion", 44, 44, 2, 2, "Major version number of the image"},
      {"MinorImageVersion", 46, 46, 2, 2, "Minor version number of the image"},
      {"MajorSubsystemVersion", 48, 48, 2, 2, "Major version number of the subsystem"},
      {"MinorSubsystemVersion", 50, 50, 2, 2, "Minor version number of the subsystem"},
      {"Win32VersionValue", 52, 52, 4, 4, "This member is reserved"},
      {"SizeOfImage", 56, 56, 4, 4, "The size of the image, in bytes, including all headers"},
      {"SizeOfHeaders", 60, 60, 4, 4,
       "Combined size of the MS-DOS stub, the PE header, and the section headers, rounded to a "
       "multiple of the value specified in the FileAlignment member"},
      {"CheckSum", 64, 64, 4, 4, "Image file checksum"},
      {"Subsystem", 68, 68, 2, 2, nullptr},
      {"DllCharacteristics", 70, 70, 2, 2, nullptr},
      {"SizeOfStackReserve", 72, 72, 4, 8, "The number of bytes to reserve for the stack"},
      {"SizeOfStackCommit", 76, 80, 4, 8, "The number of bytes to commit for the stack"},
      {"SizeOfHeapReserve", 80, 88, 4, 8, "The number of bytes to reserve for the local heap"},
      {"SizeOfHeapCommit", 84, 96, 4, 8, "The number of bytes to commit for the local heap"},
      {"LoaderFlags", 88, 104, 4, 4, "This member is obsolete"},
      {"NumberOfRvaAndSizes", 92, 108, 4, 4, "Number of directory entries"}};
  FieldTable t;
  uint16_t magic = Word(b, 0);
  t.rows.push_back(HexField("Magic", magic, 4, MagicName(magic, width)));
  for (const Spec& s : kRows) {
    int offset = wide ? s.offset64 : s.offset32;
    if (offset < 0) continue;
    unsigned size = wide ? s.size64 : s.size32;
    uint64_t value = ReadField(b, static_cast<unsigned>(offset), size);
    std::string hint = s.hint != nullptr            ? s.hint
                       : std::string(s.name) == "Subsystem" ? SubsystemName(static_cast<uint16_t>(value))
                                                            : DllFlagsName(static_cast<uint16_t>(value));
    t.rows.push_back(HexField(s.name, value, 2 * size, std::move(hint)));
  }
  const unsigned directories = wide ? 112 : 96;
  for (unsigned i = 0; i < 16; ++i) {
    std::string name = DirectoryName(i);
    t.rows.push_back(HexField(name, Dword(b, directories + 8 * i), 8,
                              "DataDirectory [" + name + "] VirtualAddress"));
    t.rows.push_back(
        HexField(name, Dword(b, directories + 8 * i + 4), 8, "DataDirectory [" + name + "] Size"));
  }
  return t;
}

std::string SectionName(const Bytes& b) {
  size_t n = 0;
  while (n < 8 && b[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(b.data()), n);
}

ListTable SectionsTable(const Tree& tree, const SectionList& sections) {
  ListTable t;
  t.captions = {"Name",          "PhysicalAddress",     "VirtualSize",         "VirtualAddress",
                "SizeOfRawData", "PointerToRawData",    "PointerToRelocations", "PointerToLinenumbers",
                "NumberOfRelocations", "NumberOfLinenumbers", "Characteristics", "Hint"};
  t.editable = Columns(1, 10);
  for (size_t node : sections.nodes) {
    const Bytes& b = std::get<Bytes>(tree.nodes[node].data);
    t.rows.push_back({TextCell(SectionName(b)), HexCell(Dword(b, 8), 8), HexCell(Dword(b, 8), 8),
                      HexCell(Dword(b, 12), 8), HexCell(Dword(b, 16), 8), HexCell(Dword(b, 20), 8),
                      HexCell(Dword(b, 24), 8), HexCell(Dword(b, 28), 8), HexCell(Word(b, 32), 4),
                      HexCell(Word(b, 34), 4), HexCell(Dword(b, 36), 8),
                      TextCell(SectionFlagsText(Dword(b, 36)))});
  }
  return t;
}

FieldTable SectionHeaderTable(const Bytes& b) {
  FieldTable t;
  t.rows = {
      HexField("PhysicalAddress", Dword(b, 8), 8, "Specifies the file address"),
      HexField("VirtualSize", Dword(b, 8), 8, "Total size of the section when loaded into memory"),
      HexField("VirtualAddress", Dword(b, 12), 8,
               "The address of the first byte of the section when loaded into memory, relative to "
               "the image base"),
      HexField("SizeOfRawData", Dword(b, 16), 8, "The size of the initialized data on disk"),
      HexField("PointerToRawData", Dword(b, 20), 8,
               "File pointer to the first page within the COFF file"),
      HexField("PointerToRelocations", Dword(b, 24), 8,
               "File pointer to the beginning of the relocation entries for the section"),
      HexField("PointerToLinenumbers", Dword(b, 28), 8,
               "File pointer to the beginning of the line-number entries for the section"),
      HexField("NumberOfRelocations", Word(b, 32), 4,
               "Number of relocation entries for the section"),
      HexField("NumberOfLinenumbers", Word(b, 34), 4,
               "Number of line-number entries for the section"),
      HexField("Characteristics", Dword(b, 36), 8, SectionFlagsText(Dword(b, 36)))};
  return t;
}

void ExportsPage(Page& page, const ExportInfo& info) {
  static const FieldSpec kFields[] = {
      {"Characteristics", 0, 4, "This field appears to be unused and is always set to 0"},
      {"TimeDateStamp", 4, 4, kTimeHint},
      {"MajorVersion", 8, 2, "These fields appear to be unused and are set to 0"},
      {"MinorVersion", 10, 2, "These fields appear to be unused and are set to 0"},
      {"Name", 12, 4, "The RVA of an ASCIIZ string with the name of this DLL"},
      {"Base", 16, 4, "The starting ordinal number for exported functions"},
      {"NumberOfFunctions", 20, 4, "The number of elements in the AddressOfFunctions array"},
      {"NumberOfNames", 24, 4, "The number of elements in the AddressOfNames array"},
      {"AddressOfFunctions", 28, 4,
       "This field is an RVA and points to an array of function addresses"},
      {"AddressOfNames", 32, 4, "This field is an RVA and points to an array of string pointers"},
      {"AddressOfNameOrdinals", 36, 4, "This field is an RVA and points to an array of WORDs"}};
  TopFields(page, 200, info.directory, kFields);
  ListTable t;
  t.captions = {"EntryPoint", "Ordinal", "Name"};
  t.editable = {0, 1};
  t.selectFirst = true;
  for (const TInfExport& e : info.exports)
    t.rows.push_back({HexCell(e.SlotOffset, 8), HexCell(e.Ordinal, 8), TextCell(e.Name)});
  page.list = std::move(t);
}

ListTable ImportsTable(const ImportList& imports) {
  ListTable t;
  t.captions = {"Name",          "Characteristics", "TimeDateStamp", "ForwarderChain",
                "AddressOfName", "FirstThunk",      "Hint"};
  t.editable = Columns(1, 5);
  for (const ImportPtr& i : imports) {
    const Bytes& d = i->descriptor;
    t.rows.push_back({TextCell(i->ModuleName), HexCell(Dword(d, 0), 8), HexCell(Dword(d, 4), 8),
                      HexCell(Dword(d, 8), 8), HexCell(Dword(d, 12), 8), HexCell(Dword(d, 16), 8),
                      TextCell("")});
  }
  return t;
}

void ImportPage(Page& page, const TInfImport& import) {
  static const FieldSpec kFields[] = {
      {"Characteristics", 0, 4,
       "Each of these pointers points to an IMAGE_IMPORT_BY_NAME structure"},
      {"TimeDateStamp", 4, 4, kTimeHint},
      {"ForwarderChain", 8, 4, "This field relates to forwarding"},
      {"Name", 12, 4,
       "This is an RVA to a NULL-terminated ASCII string containing the imported DLL's name"},
      {"FirstThunk", 16, 4, "This field is an offset (an RVA) to an IMAGE_THUNK_DATA union"}};
  TopFields(page, 150, import.descriptor, kFields);
  ListTable t;
  t.captions = {"Hint/Ordinal", "Name"};
  t.editable = {0};
  t.selectFirst = true;
  for (const TInfImportName& n : import.names)
    t.rows.push_back({HexCell(n.Hint, 4), TextCell(n.Name)});
  page.list = std::move(t);
}

ListTable ResourceListTable(const ResourceList& list) {
  ListTable t;
  t.captions = {"Name",         "Characteristics",      "TimeDateStamp",     "MajorVersion",
                "MinorVersion", "NumberOfNamedEntries", "NumberOfIdEntries", "Hint"};
  t.editable = Columns(1, 6);
  for (const ResourcePtr& r : list) {
    const Bytes& d = r->Directory;
    t.rows.push_back({TextCell(r->Text), HexCell(Dword(d, 0), 8), HexCell(Dword(d, 4), 8),
                      HexCell(Word(d, 8), 4), HexCell(Word(d, 10), 4), HexCell(Word(d, 12), 4),
                      HexCell(Word(d, 14), 4),
                      TextCell(r->Kind == 0 ? "This is data" : "This is directory")});
  }
  return t;
}

void ResourcePage(Page& page, const Tree& tree, size_t node, const TInfResource& r) {
  static const FieldSpec kFields[] = {
      {"Characteristics", 0, 4, "Always be 0"},
      {"TimeDateStamp", 4, 4, kTimeHint},
      {"MajorVersion", 8, 2, "Theoretically these field would hold a version number for the resource"},
      {"MinorVersion", 10, 2, "Theoretically these field would hold a version number for the resource"},
      {"NumberOfNamedEntries", 12, 2,
       "The number of array elements that use names and that follow this structure"},
      {"NumberOfIdEntries", 14, 2, "The number of array elements that use integer IDs"}};
  TopFields(page, 150, r.Directory, kFields);
  if (r.Kind == 1) {
    page.list = ResourceListTable(r.Children);
    page.list->selectFirst = true;
    return;
  }
  ResourceDataPage data;
  size_t parent = tree.nodes[node].parent;
  data.parentText = parent != InfoNode::kNoParent ? tree.nodes[parent].text : std::string();
  data.top.captions = {"OffsetToData", "Size", "CodePage", "Reserved", "Hint"};
  data.top.selectFirst = true;
  if (!r.DataEntry.empty()) {
    const Bytes& e = r.DataEntry;
    data.top.rows.push_back({HexCell(Dword(e, 0), 8), HexCell(Dword(e, 4), 8),
                             HexCell(Dword(e, 8), 8), HexCell(Dword(e, 12), 8),
                             TextCell(data.parentText)});
    data.offsetToData = Dword(e, 0);
  }
  if (r.Data && !r.Data->empty()) data.data = r.Data;
  data.custom = r.Custom;
  data.typeName = r.TypeName;
  data.typeId = r.TypeId;
  page.resourceData = std::move(data);
}

ListTable RelocsTable(const RelocList& blocks) {
  ListTable t;
  t.captions = {"VirtualAddress", "SizeOfBlock", "Hint"};
  t.editable = {0, 1};
  for (const RelocPtr& b : blocks)
    t.rows.push_back({HexCell(Dword(b->header, 0), 8), HexCell(Dword(b->header, 4), 8),
                      TextCell("")});
  return t;
}

ListTable RelocBlockTable(const RelocBlock& block) {
  ListTable t;
  t.captions = {"Address", "TypeReloc"};
  t.editable = {0};
  for (const TInfBaseRelocName& e : block.entries)
    t.rows.push_back({HexCell(e.Address, 8), TextCell(e.TypeName)});
  return t;
}

ListTable DebugTable(const DebugList& list) {
  ListTable t;
  t.captions = {"Characteristics", "TimeDateStamp",    "MajorVersion",     "MinorVersion", "_Type",
                "SizeOfData",      "AddressOfRawData", "PointerToRawData", "Hint"};
  t.editable = Columns(0, 7);
  for (const Bytes& d : list.entries)
    t.rows.push_back({HexCell(Dword(d, 0), 8), HexCell(Dword(d, 4), 8), HexCell(Word(d, 8), 4),
                      HexCell(Word(d, 10), 4), HexCell(Dword(d, 12), 8), HexCell(Dword(d, 16), 8),
                      HexCell(Dword(d, 20), 8), HexCell(Dword(d, 24), 8),
                      TextCell(DebugTypeName(Dword(d, 12)))});
  return t;
}

template <class T>
const T* DataAs(const InfoNode& n) {
  return std::get_if<T>(&n.data);
}

}  // namespace

Page BuildPage(const Tree& tree, size_t node) {
  const InfoNode& n = tree.nodes.at(node);
  Page page;
  page.kind = n.kind;
  // A directory whose walk failed shows the failure alone: its own list
  // would be cut short, and what was read before stays in its child nodes.
  if (n.failed) {
    page.message = kBadPeFormat;
    return page;
  }
  const Bytes* bytes = DataAs<Bytes>(n);
  switch (n.kind) {
    case kFileName:
      if (auto* f = DataAs<TInfFileName>(n)) page.path = f->path;
      break;
    case kDosHeader:
      if (bytes) page.fields = DosHeaderTable(*bytes);
      break;
    case kNtHeader:
      if (bytes) {
        page.fields.emplace();
        page.fields->rows.push_back(
            HexField("Signature", Dword(*bytes, 0), 8, SignatureName(Dword(*bytes, 0))));
      }
      break;
    case kFileHeader:
      if (bytes) page.fields = FileHeaderTable(*bytes, tree.width);
      break;
    case kOptionalHeader:
      if (bytes) page.fields = OptionalHeaderTable(*bytes, tree.width);
      break;
    case kSections:
      if (auto* s = DataAs<SectionList>(n)) page.list = SectionsTable(tree, *s);
      break;
    case kSectionHeader:
      if (bytes) page.fields = SectionHeaderTable(*bytes);
      break;
    case kExports:
      if (auto* e = DataAs<ExportInfo>(n)) ExportsPage(page, *e);
      break;
    case kImports:
      if (auto* i = DataAs<ImportList>(n)) page.list = ImportsTable(*i);
      break;
    case kImport:
      if (auto* i = DataAs<ImportPtr>(n)) ImportPage(page, **i);
      break;
    case kResources:
      if (auto* r = DataAs<ResourceList>(n)) page.list = ResourceListTable(*r);
      break;
    case kResource:
      if (auto* r = DataAs<ResourcePtr>(n)) ResourcePage(page, tree, node, **r);
      break;
    case kBaseRelocs:
      if (auto* r = DataAs<RelocList>(n)) page.list = RelocsTable(*r);
      break;
    case kBaseReloc:
      if (auto* r = DataAs<RelocPtr>(n)) page.list = RelocBlockTable(**r);
      break;
    case kDebugs:
      if (auto* d = DataAs<DebugList>(n)) page.list = DebugTable(*d);
      break;
    case kExport:
      break;
    default:
      page.inaccessible = true;
      break;
  }
  return page;
}

}  // namespace ts::pe
