#pragma once
// A whole file mapped into the program's own memory.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace ts::platform {

class MappedFile {
 public:
  MappedFile() = default;
  // Read-write: CreateFileA (read | write access, shared read and write,
  // existing file), a PAGE_READWRITE mapping, a FILE_MAP_ALL_ACCESS view.
  static MappedFile OpenReadWrite(const std::string& path);
  // Read-only: read access shared for reading, PAGE_READONLY, FILE_MAP_READ.
  static MappedFile OpenReadOnly(const std::string& path);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // Unmaps the view, then closes the mapping and the file.
  ~MappedFile();

  // Null when any step failed; the handles of the earlier steps are closed then.
  void* view() const { return view_; }
  uintptr_t address() const { return reinterpret_cast<uintptr_t>(view_); }
  size_t size() const { return size_; }
  bool valid() const { return view_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // Unmaps and closes now.
  void reset();

  // Tests make the file's opening fail with `error` (0: the system's answer
  // again), as on a read-only file, which Wine opens for writing.
  static void ForceOpenFailure(DWORD error);

 private:
  static MappedFile Open(const std::string& path, bool writable);

  UniqueHandle file_;
  UniqueHandle mapping_;
  void* view_ = nullptr;
  size_t size_ = 0;
};

}  // namespace ts::platform
