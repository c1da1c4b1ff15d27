#pragma once
// The memory of another process, opened for one operation.
#include <cstdint>
#include <memory>
#include <string>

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
  bool Write(uint64_t address, const void* data, size_t size) override;  // WriteProcessMemory
  bool Protect(uint64_t address, uint32_t protect, uint32_t& old) override;  // VirtualProtectEx, one page
  // SystemErrorText() taken when the last Write or Protect failed.
  std::string ErrorText() const override { return error_; }

  HANDLE handle() const { return process_.get(); }

 private:
  explicit ProcessMemorySource(UniqueHandle process) : process_(std::move(process)) {}
  UniqueHandle process_;
  std::string error_;
};

// An opener for the search and save loops.
MemorySourceOpener ProcessMemoryOpener(uint32_t processId);
MemorySourceOpener ProcessMemoryOpener(const ProcessIdentity& who);

}  // namespace ts::platform
