#pragma once
// A file of the program's own that grows at its end and is read anywhere,
// for data that outgrows memory; it goes when the object goes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ts {

class SpillFile {
 public:
  virtual ~SpillFile() = default;
  // Appends at the end; false when the system refused (ErrorText says why).
  virtual bool Append(const void* data, size_t size) = 0;
  virtual bool ReadAt(uint64_t offset, void* data, size_t size) = 0;
  virtual std::string ErrorText() const = 0;
};

}  // namespace ts
