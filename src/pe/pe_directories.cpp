// Readers of the export, import, relocation, debug and TLS directories.
#include "base/hex_text.h"
#include "pe/pe_builder.h"
#include "pe/pe_names.h"

namespace ts::pe {
namespace {

constexpr uint32_t kExportDirectorySize = 40;
constexpr uint32_t kDescriptorSize = 20;
constexpr uint32_t kDebugEntrySize = 28;

std::string UnnamedFunction(const std::string& shortName, uint32_t number) {
  return shortName + "." + std::to_string(number);
}

}  // namespace

void TreeBuilder::ReadExports(uint32_t rva) {
  size_t node = tree_.AddNode(DirectoryName(0), fileNode_, kExports, ExportInfo{});
  ExportInfo info;
  info.directory = in_.Copy(Pointer(rva), kExportDirectorySize);
  const Bytes& dir = info.directory;
  std::string shortName = ShortModuleName(in_.CString(Pointer(Dword(dir, 12))));
  uint32_t base = Dword(dir, 16);
  uint32_t functionCount = Dword(dir, 20);
  uint32_t nameCount = Dword(dir, 24);

  // The address table must lie in the file, which also bounds the list.
  uint64_t slots = Pointer(Dword(dir, 28));
  if (!in_.Holds(slots, 4ull * functionCount)) throw BadFormat{};
  CountRecords(functionCount);

  // Each name through its pointer in AddressOfNames; the first name of a
  // slot wins.
  std::vector<int64_t> nameOfSlot(functionCount, -1);
  std::vector<std::string> names;
  uint64_t namePointers = Pointer(Dword(dir, 32));
  uint64_t ordinals = Pointer(Dword(dir, 36));
  if (!in_.Holds(namePointers, 4ull * nameCount) || !in_.Holds(ordinals, 2ull * nameCount))
    throw BadFormat{};
  names.reserve(nameCount);
  for (uint32_t k = 0; k < nameCount; ++k) {
    names.push_back(in_.CString(Pointer(in_.U32(namePointers + 4ull * k))));
    uint16_t slot = in_.U16(ordinals + 2ull * k);
    if (slot < functionCount && nameOfSlot[slot] < 0) nameOfSlot[slot] = k;
  }

  info.exports.reserve(functionCount);
  for (uint32_t i = 0; i < functionCount; ++i) {
    TInfExport e;
    e.SlotOffset = static_cast<uint32_t>(slots + 4ull * i);
    e.Ordinal = base + i;
    e.Name = nameOfSlot[i] >= 0 ? names[nameOfSlot[i]] : UnnamedFunction(shortName, base + i);
    info.exports.push_back(std::move(e));
  }
  tree_.nodes[node].data = std::move(info);
}

void TreeBuilder::ReadImports(uint32_t rva) {
  size_t node = tree_.AddNode(DirectoryName(1), fileNode_, kImports, ImportList{});
  uint64_t descriptor = Pointer(rva);
  const unsigned thunkSize = is64_ ? 8 : 4;
  const uint64_t ordinalFlag = is64_ ? 0x8000000000000000ull : 0x80000000ull;
  for (;; descriptor += kDescriptorSize) {
    Bytes copy = in_.Copy(descriptor, kDescriptorSize);
    if (Dword(copy, 12) == 0) break;
    CountRecords(1);
    auto import = std::make_shared<TInfImport>();
    import->descriptor = std::move(copy);
    import->ModuleName = in_.CString(Pointer(Dword(import->descriptor, 12)));
    std::get<ImportList>(tree_.nodes[node].data).push_back(import);
    tree_.AddNode(import->ModuleName, node, kImport, import);

    std::string shortName = ShortModuleName(import->ModuleName);
    uint32_t thunks = Dword(import->descriptor, 0);
    if (thunks == 0) thunks = Dword(import->descriptor, 16);
    for (uint64_t p = Pointer(thunks);; p += thunkSize) {
      uint64_t v = is64_ ? in_.U64(p) : in_.U32(p);
      if (v == 0) break;
      CountRecords(1);
      TInfImportName name;
      if (v & ordinalFlag) {
        name.Hint = static_cast<uint16_t>(v);
        name.Name = UnnamedFunction(shortName, name.Hint);
      } else {
        uint64_t hintName = Pointer(static_cast<uint32_t>(v));
        name.Hint = in_.U16(hintName);
        name.Name = in_.CString(hintName + 2);
      }
      import->names.push_back(std::move(name));
    }
  }
}

void TreeBuilder::ReadRelocations(uint32_t rva, uint32_t size) {
  size_t node = tree_.AddNode(DirectoryName(5), fileNode_, kBaseRelocs, RelocList{});
  uint64_t p = Pointer(rva);
  const uint64_t end = p + size;
  // Blocks follow one another up to the directory's end or a zero size.
  while (p + 8 <= end) {
    uint32_t blockSize = in_.U32(p + 4);
    if (blockSize == 0) break;
    auto block = std::make_shared<RelocBlock>();
    block->header = in_.Copy(p, 8);
    uint32_t va = Dword(block->header, 0);
    std::get<RelocList>(tree_.nodes[node].data).push_back(block);
    CountRecords(1);
    tree_.AddNode("VA: " + IntToHex(va, 8) + " - S:" + IntToHex(blockSize, 8), node, kBaseReloc,
                  block);
    // A size below the header's own would give a block of about 2^31 entries.
    if (blockSize < 8) throw BadFormat{};
    uint32_t count = (blockSize - 8) / 2;
    if (!in_.Holds(p + 8, 2ull * count)) throw BadFormat{};
    CountRecords(count);
    block->entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      uint16_t w = in_.U16(p + 8 + 2ull * i);
      block->entries.push_back({va + (w & 0x0FFFu), RelocationTypeName(w >> 12, tree_.width)});
    }
    p += blockSize;
  }
}

void TreeBuilder::ReadDebug(uint32_t rva, uint32_t size) {
  uint32_t count = size / kDebugEntrySize;
  if (count == 0) return;
  size_t node = tree_.AddNode(DirectoryName(6), fileNode_, kDebugs, DebugList{});
  uint64_t p = Pointer(rva);
  auto& list = std::get<DebugList>(tree_.nodes[node].data);
  for (uint32_t i = 0; i < count; ++i) {
    Bytes entry = in_.Copy(p + uint64_t{kDebugEntrySize} * i, kDebugEntrySize);
    list.entries.push_back(std::move(entry));
  }
}

void TreeBuilder::ReadTls(uint32_t rva) {
  uint64_t p = Pointer(rva);
  if (!in_.Inside(p)) return;
  tree_.AddNode(DirectoryName(9), fileNode_, kTls, in_.Copy(p, 16));
}

}  // namespace ts::pe
