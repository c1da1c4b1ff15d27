#pragma once
// The tree build's state, shared by the readers of the data directories.
#include <set>

#include "pe/pe_bytes.h"
#include "pe/pe_tree.h"

namespace ts::pe {

class TreeBuilder {
 public:
  TreeBuilder(std::span<const uint8_t> view, Tree& tree);
  void Run(std::string_view path);

 private:
  void ReadHeaders();
  void ReadDirectory(unsigned index, uint32_t rva, uint32_t size);
  void MarkFailed(unsigned index, size_t firstNew);
  uint64_t Pointer(uint32_t rva) const;
  void CountRecords(uint64_t count);
  void CountData(uint64_t bytes);

  void ReadExports(uint32_t rva);
  void ReadImports(uint32_t rva);
  void ReadResources(uint32_t rva);
  void WalkDirectory(size_t node, ResourceList& list, uint64_t directory,
                     const std::string& typeName, bool flag, uint16_t typeId, int level);
  void AddEntry(size_t node, ResourceList& list, const Bytes& header, uint64_t entryPos,
                std::string& typeName, bool flag, uint16_t typeId, int level);
  std::string EntryText(uint32_t id, uint32_t name, int level) const;
  void ReadRelocations(uint32_t rva, uint32_t size);
  void ReadDebug(uint32_t rva, uint32_t size);
  void ReadTls(uint32_t rva);
  void AddEmptyDirectory(unsigned index);

  FileReader in_;
  Tree& tree_;
  size_t fileNode_ = 0;
  bool is64_ = false;
  std::vector<SectionHeader> sections_;
  uint64_t resourceRoot_ = 0;
  std::set<uint64_t> openDirectories_;
  uint64_t recordsLeft_;
  uint64_t dataLeft_;
};

}  // namespace ts::pe
