#pragma once
// Another process's address space: region query, read, write and page
// protection. Windows wraps VirtualQueryEx/ReadProcessMemory/
// WriteProcessMemory/VirtualProtectEx; the host tests give a fake address
// space.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/address_width.h"
#include "base/region_info.h"

namespace ts {

class MemorySource {
 public:
  virtual ~MemorySource() = default;

  // The address width of the process (the edition's on Windows).
  virtual AddressWidth Width() const = 0;

  // The highest address the process can have memory at; nothing above it can
  // be read. Windows: the system's highest application address.
  virtual uint64_t HighestAddress() const { return Width().mask; }

  // The region holding `address`; false when the system gives no answer.
  virtual bool Query(uint64_t address, RegionInfo& info) = 0;

  // Reads `size` bytes at `address` whole; a partly readable range fails.
  virtual bool Read(uint64_t address, void* buffer, size_t size) = 0;

  // Writes `size` bytes at `address` whole; false when the process refused
  // them (ErrorText says why). A source that cannot write refuses.
  virtual bool Write(uint64_t /*address*/, const void* /*data*/, size_t /*size*/) { return false; }

  // Gives the page holding `address` the protection `protect`; `old` gets the
  // one it had. False when refused (ErrorText says why).
  virtual bool Protect(uint64_t /*address*/, uint32_t /*protect*/, uint32_t& /*old*/) { return false; }

  // The system's text for the last refused Write or Protect.
  virtual std::string ErrorText() const { return {}; }
};

// Opens the process for one operation; null when it cannot be opened
// ("Process closed"). The source closes the process when destroyed.
using MemorySourceOpener = std::function<std::unique_ptr<MemorySource>()>;

}  // namespace ts
