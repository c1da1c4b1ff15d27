#pragma once
// Saving an address range of a process into a file, a page at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/memory_source.h"

namespace ts {

// Where the saved bytes go.
class SaveSink {
 public:
  virtual ~SaveSink() = default;
  virtual bool Write(const void* data, size_t size) = 0;
};

// Hooks into the window that runs the save. The file is created through it.
class SaveFrame {
 public:
  virtual ~SaveFrame() = default;
  // Free bytes of the current drive; false when unknown.
  virtual bool FreeSpace(uint64_t& bytes) = 0;
  // Disables the viewer, shows the progress window ("Saving...").
  virtual void BeginSave() {}
  // Null when the file cannot be created ("Cannot create file %s").
  virtual std::unique_ptr<SaveSink> CreateFile(const std::string& fileName) = 0;
  // Before every chunk; must return at once when no message is waiting.
  virtual void PumpMessages() {}
  virtual void ShowSaveProgress(uint64_t /*address*/, uint64_t /*start*/, uint64_t /*finish*/,
                                const RegionInfo& /*info*/) {}
  // Gauge 100, the Stop action, the viewer enabled again.
  virtual void EndSave() {}
};

enum class SaveResult {
  BadRange,       // finish at or below start: kBadSaveRangeText, no file
  ProcessClosed,  // "Process closed"
  NoDiskSpace,    // "Does not suffice disk space."
  CannotCreate,   // "Cannot create file %s"
  WriteFailed,    // the file could not take a chunk; the save ends there
  Stopped,        // StopSearch ended the loop at a chunk boundary
  Done,
};

inline constexpr char kBadSaveRangeText[] = "The finish address must be above the start address.";

// Reads [start, finish) in chunks of at most pageSize bytes and writes them;
// a chunk that cannot be read is written as zeros.
SaveResult SaveMemory(const MemorySourceOpener& open, const std::string& fileName,
                      uint64_t start, uint64_t finish, uint64_t pageSize, SaveFrame& frame);

}  // namespace ts
