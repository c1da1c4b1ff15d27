#include "platform/process_memory_source.h"

#include "platform/memory.h"
#include "platform/process.h"
#include "platform/system_error.h"

namespace ts::platform {

std::unique_ptr<ProcessMemorySource> ProcessMemorySource::Open(uint32_t processId) {
  UniqueHandle process = OpenProcess(kProcessAllAccess, processId);
  if (!process) return nullptr;
  return std::unique_ptr<ProcessMemorySource>(new ProcessMemorySource(std::move(process)));
}

std::unique_ptr<ProcessMemorySource> ProcessMemorySource::Open(const ProcessIdentity& who) {
  UniqueHandle process = OpenIdentifiedProcess(who, kProcessAllAccess);
  if (!process) return nullptr;
  return std::unique_ptr<ProcessMemorySource>(new ProcessMemorySource(std::move(process)));
}

uint64_t ProcessMemorySource::HighestAddress() const {
  static const uint64_t highest = [] {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress));
  }();
  return highest;
}

bool ProcessMemorySource::Query(uint64_t address, RegionInfo& info) {
  if (address > kEditionAddress.mask) return false;
  MEMORY_BASIC_INFORMATION mbi{};
  const auto at = reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address));
  if (::VirtualQueryEx(process_.get(), at, &mbi, sizeof mbi) == 0) return false;
  info.BaseAddress = reinterpret_cast<uintptr_t>(mbi.BaseAddress);
  info.AllocationBase = reinterpret_cast<uintptr_t>(mbi.AllocationBase);
  info.AllocationProtect = mbi.AllocationProtect;
  info.RegionSize = mbi.RegionSize;
  info.State = mbi.State;
  info.Protect = mbi.Protect;
  info.Type = mbi.Type;
  return true;
}

bool ProcessMemorySource::Read(uint64_t address, void* buffer, size_t size) {
  if (address > kEditionAddress.mask) return false;
  SIZE_T read = 0;
  const auto at = reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address));
  return ::ReadProcessMemory(process_.get(), at, buffer, size, &read) != 0 && read == size;
}

bool ProcessMemorySource::Write(uint64_t address, const void* data, size_t size) {
  if (address <= kEditionAddress.mask &&
      WriteProcessMemory(process_.get(), static_cast<uintptr_t>(address), data, size))
    return true;
  error_ = SystemErrorText();
  return false;
}

bool ProcessMemorySource::Protect(uint64_t address, uint32_t protect, uint32_t& old) {
  DWORD previous = 0;
  const bool done = address <= kEditionAddress.mask &&
                    VirtualProtectEx(process_.get(), static_cast<uintptr_t>(address), protect, &previous);
  old = previous;
  if (!done) error_ = SystemErrorText();
  return done;
}

MemorySourceOpener ProcessMemoryOpener(uint32_t processId) {
  return [processId]() -> std::unique_ptr<MemorySource> {
    return ProcessMemorySource::Open(processId);
  };
}

MemorySourceOpener ProcessMemoryOpener(const ProcessIdentity& who) {
  return [who]() -> std::unique_ptr<MemorySource> { return ProcessMemorySource::Open(who); };
}

}  // namespace ts::platform
