#pragma once
// The memory of another process, opened for one operation.
#include <cstdint>
#include <memory>

#include "base/memory_source.h"
#include "platform/handles.h"
#include "platform/process_identity.h"

namespace ts::platform {

class ProcessMemorySource : public MemorySource {
 public:
  // OpenProcess(kProcessAllAccess); null when the process cannot be opened.
  static std::unique_ptr<ProcessMemorySource> Open(uint32_t processId);
  // The same, null also when the identifier now names another process.
  static std::unique_ptr<ProcessMemorySource> Open(const ProcessIdentity& who);

  AddressWidth Width() const override { return kEditionAddress; }
  // lpMaximumApplicationAddress of GetSystemInfo.
  uint64_t HighestAddress() const override;
  bool Query(uint64_t address, RegionInfo& info) override;  // VirtualQueryEx
  bool Read(uint64_t address, void* buffer, size_t size) override;  // ReadProcessMemory

  HANDLE handle() const { return process_.get(); }

 private:
  explicit ProcessMemorySource(UniqueHandle process) : process_(std::move(process)) {}
  UniqueHandle process_;
};

// An opener for the search and save loops.
MemorySourceOpener ProcessMemoryOpener(uint32_t processId);
MemorySourceOpener ProcessMemoryOpener(const ProcessIdentity& who);

}  // namespace ts::platform
