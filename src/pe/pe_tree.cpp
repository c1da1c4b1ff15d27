#include "pe/pe_tree.h"

#include <iterator>
#include <new>

#include "base/path_text.h"
#include "pe/pe_builder.h"
#include "pe/pe_names.h"

namespace ts::pe {
namespace {

constexpr uint16_t kMz = 0x5A4D;
constexpr uint32_t kPe = 0x00004550;
constexpr uint16_t kMagic64 = 0x20B;
constexpr uint32_t kNtSize32 = 248;
constexpr uint32_t kNtSize64 = 264;

// The node kind of data directory `index`.
uint8_t DirectoryKind(unsigned index) {
  static const uint8_t kKinds[] = {kExports, kImports, kResources, kException, kSecurity, kBaseRelocs,
                                   kDebugs};
  return index < std::size(kKinds) ? kKinds[index] : static_cast<uint8_t>(kCopyright + index - 7);
}

}  // namespace

size_t Tree::AddNode(std::string text, size_t parent, uint8_t kind, NodeData data) {
  InfoNode node;
  node.text = std::move(text);
  node.kind = kind;
  node.data = std::move(data);
  node.parent = parent;
  nodes.push_back(std::move(node));
  size_t index = nodes.size() - 1;
  if (parent != InfoNode::kNoParent) nodes[parent].children.push_back(index);
  return index;
}

std::string ShortModuleName(std::string_view moduleName) {
  return moduleName.size() <= 4 ? std::string() : std::string(moduleName.substr(0, moduleName.size() - 4));
}

uint64_t RvaToPointer(std::span<const SectionHeader> sections, uint32_t rva, int64_t& delta) {
  for (const SectionHeader& s : sections) {
    if (s.VirtualAddress <= rva && uint64_t{rva} < uint64_t{s.VirtualAddress} + s.SizeOfRawData) {
      delta = int64_t{s.PointerToRawData} - s.VirtualAddress;
      return uint64_t{rva} - s.VirtualAddress + s.PointerToRawData;
    }
  }
  delta = 0;
  return rva;
}

TreeBuilder::TreeBuilder(std::span<const uint8_t> view, Tree& tree)
    : in_(view),
      tree_(tree),
      // Every listed record stands for at least one byte of a valid file, and
      // every resource's data is its own; more means shared or looping
      // structures that would make the build unbounded.
      recordsLeft_(view.size() + 64),
      dataLeft_(4 * uint64_t{view.size()} + 65536) {}

uint64_t TreeBuilder::Pointer(uint32_t rva) const {
  int64_t delta;
  return RvaToPointer(sections_, rva, delta);
}

void TreeBuilder::CountRecords(uint64_t count) {
  if (count > recordsLeft_) throw BadFormat{};
  recordsLeft_ -= count;
}

void TreeBuilder::CountData(uint64_t bytes) {
  if (bytes > dataLeft_) throw BadFormat{};
  dataLeft_ -= bytes;
}

void TreeBuilder::Run(std::string_view path) {
  fileNode_ = tree_.AddNode(FileNamePart(path, "\\/:"), InfoNode::kNoParent, kFileName,
                            TInfFileName{std::string(path)});
  try {
    ReadHeaders();
  } catch (const BadFormat&) {
    tree_.error = kBadPeFormat;
  } catch (const std::bad_alloc&) {
    tree_.error = kBadPeFormat;
  }
}

void TreeBuilder::ReadHeaders() {
  Bytes dos = in_.Copy(0, 64);
  if (Word(dos, 0) != kMz) return;
  size_t dosNode = tree_.AddNode("Dos header", fileNode_, kDosHeader, dos);

  uint64_t lfanew = Dword(dos, 60);
  Bytes nt = in_.Copy(lfanew, kNtSize32);
  if (Dword(nt, 0) != kPe) return;
  // The magic decides between the 32-bit and the 64-bit optional header.
  is64_ = Word(nt, 24) == kMagic64;
  uint32_t ntSize = is64_ ? kNtSize64 : kNtSize32;
  if (is64_) nt = in_.Copy(lfanew, ntSize);
  size_t ntNode = tree_.AddNode("Nt header", dosNode, kNtHeader, nt);
  tree_.AddNode("File header", ntNode, kFileHeader, Bytes(nt.begin() + 4, nt.begin() + 24));
  tree_.AddNode("Optional header", ntNode, kOptionalHeader, Bytes(nt.begin() + 24, nt.end()));

  size_t sectionsNode = tree_.AddNode("Sections", fileNode_, kSections, SectionList{});
  uint16_t count = Word(nt, 6);
  uint64_t table = lfanew + ntSize;
  for (uint16_t i = 0; i < count; ++i) {
    Bytes header = in_.Copy(table + 40ull * i, 40);
    size_t nameLength = 0;
    while (nameLength < 8 && header[nameLength] != 0) ++nameLength;
    std::string name(reinterpret_cast<const char*>(header.data()), nameLength);
    sections_.push_back({Dword(header, 12), Dword(header, 16), Dword(header, 20)});
    size_t node = tree_.AddNode(std::move(name), sectionsNode, kSectionHeader, std::move(header));
    std::get<SectionList>(tree_.nodes[sectionsNode].data).nodes.push_back(node);
  }

  size_t directories = 24 + (is64_ ? 112 : 96);
  for (unsigned index = 0; index < 16; ++index) {
    uint32_t rva = Dword(nt, directories + 8 * index);
    uint32_t size = Dword(nt, directories + 8 * index + 4);
    if (rva == 0 || size == 0) continue;
    ReadDirectory(index, rva, size);
  }
}

// A failure inside one directory is kept on its node; the next is still read.
void TreeBuilder::ReadDirectory(unsigned index, uint32_t rva, uint32_t size) {
  const size_t firstNew = tree_.nodes.size();
  try {
    switch (index) {
      case 0: ReadExports(rva); break;
      case 1: ReadImports(rva); break;
      case 2: ReadResources(rva); break;
      case 5: ReadRelocations(rva, size); break;
      case 6: ReadDebug(rva, size); break;
      case 9: ReadTls(rva); break;
      default: AddEmptyDirectory(index); break;
    }
  } catch (const BadFormat&) {
    MarkFailed(index, firstNew);
  } catch (const std::bad_alloc&) {
    MarkFailed(index, firstNew);
  }
}

// The directory's node is the first one its reader added; a reader that
// failed before adding it gets one now.
void TreeBuilder::MarkFailed(unsigned index, size_t firstNew) {
  tree_.error = kBadPeFormat;
  size_t node = firstNew;
  if (node == tree_.nodes.size())
    node = tree_.AddNode(DirectoryName(index), fileNode_, DirectoryKind(index), std::monostate{});
  tree_.nodes[node].failed = true;
}

void TreeBuilder::AddEmptyDirectory(unsigned index) {
  tree_.AddNode(DirectoryName(index), fileNode_, DirectoryKind(index), std::monostate{});
}

Tree BuildTree(std::span<const uint8_t> view, std::string_view path, AddressWidth width) {
  Tree tree;
  tree.width = width;
  TreeBuilder(view, tree).Run(path);
  return tree;
}

}  // namespace ts::pe
