// The resource directory walk: one node per directory entry, at any depth.
#include <new>

#include "base/ansi_text.h"
#include "pe/pe_builder.h"
#include "pe/pe_names.h"
#include "pe/resource_bytes.h"
#include "base/utf8.h"

namespace ts::pe {
namespace {

constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint32_t kLastPredefinedType = 16;
// Deeper than any resource tree a linker writes; bounds the recursion.
constexpr int kMaxLevel = 32;

}  // namespace

void TreeBuilder::ReadResources(uint32_t rva) {
  size_t node = tree_.AddNode(DirectoryName(2), fileNode_, kResources, ResourceList{});
  resourceRoot_ = Pointer(rva);
  if (!in_.Inside(resourceRoot_)) return;
  ResourceList list;
  try {
    WalkDirectory(node, list, resourceRoot_, std::string(), false, 0, 0);
  } catch (...) {
    tree_.nodes[node].data = std::move(list);
    openDirectories_.clear();
    throw;
  }
  tree_.nodes[node].data = std::move(list);
}

void TreeBuilder::WalkDirectory(size_t node, ResourceList& list, uint64_t directory,
                                const std::string& typeName, bool flag, uint16_t typeId,
                                int level) {
  // A subdirectory that leads back to one being walked would never end.
  if (level > kMaxLevel || !openDirectories_.insert(directory).second) throw BadFormat{};
  Bytes header = in_.Copy(directory, 16);
  uint32_t count = uint32_t{Word(header, 12)} + Word(header, 14);
  std::string walkerTypeName = typeName;
  for (uint32_t i = 0; i < count; ++i)
    AddEntry(node, list, header, directory + 16 + 8ull * i, walkerTypeName, flag, typeId, level);
  openDirectories_.erase(directory);
}

void TreeBuilder::AddEntry(size_t node, ResourceList& list, const Bytes& header,
                           uint64_t entryPos, std::string& typeName, bool flag, uint16_t typeId,
                           int level) {
  Bytes entry = in_.Copy(entryPos, 8);
  uint32_t name = Dword(entry, 0);
  uint32_t offset = Dword(entry, 4);
  uint32_t id = level == 0 ? name : typeId;
  CountRecords(1);

  auto res = std::make_shared<TInfResource>();
  res->Directory = header;
  res->Entry = entry;
  res->TypeId = typeId;
  res->Level = level;
  res->Custom = flag;
  res->Text = EntryText(id, name, level);
  if (level == 0) typeName = res->Text;
  res->TypeName = typeName;
  list.push_back(res);
  bool childFlag = false;
  if ((name & kHighBit) != 0 || name > kLastPredefinedType) childFlag = level == 0 ? true : flag;
  size_t child = tree_.AddNode(res->Text, node, kResource, res);

  if (offset & kHighBit) {
    res->Kind = 1;
    WalkDirectory(child, res->Children, resourceRoot_ + (offset & ~kHighBit), typeName,
                  childFlag, static_cast<uint16_t>(id), level + 1);
  } else {
    res->Kind = 0;
    res->DataEntry = in_.Copy(resourceRoot_ + offset, 16);
    uint32_t size = Dword(res->DataEntry, 4);
    uint64_t pos = Pointer(Dword(res->DataEntry, 0));
    CountData(size);
    res->Data = std::make_shared<const Bytes>(in_.Copy(pos, size));
  }
}

std::string TreeBuilder::EntryText(uint32_t id, uint32_t name, int level) const {
  if ((name & kHighBit) == 0 && name <= kLastPredefinedType && level == 0)
    return ResourceTypeName(static_cast<uint16_t>(id));
  if (name & kHighBit) {
    uint64_t pos = resourceRoot_ + (name & ~kHighBit);
    uint16_t length = in_.U16(pos);
    const uint8_t* units = in_.At(pos + 2, 2ull * length);
    std::u16string text(length, u'\0');
    for (uint16_t i = 0; i < length; ++i)
      text[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
    return Utf16ToUtf8(text);
  }
  return std::to_string(name);
}

}  // namespace ts::pe
