#pragma once
// A whole file mapped into the program's own memory: the system's file
// mapping on Windows, mmap on the host (platform/host/mapped_file.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace ts::platform {

class MappedFile {
 public:
  MappedFile() = default;
  // Read-write: the file opened for reading and writing, shared for both,
  // mapped writable (PAGE_READWRITE, FILE_MAP_ALL_ACCESS on Windows).
  static MappedFile OpenReadWrite(const std::string& path) { return Open(path, true); }
  // Read-only: the file shared for reading only, mapped read-only
  // (PAGE_READONLY, FILE_MAP_READ on Windows).
  static MappedFile OpenReadOnly(const std::string& path) { return Open(path, false); }

  MappedFile(MappedFile&& other) noexcept
      : mapping_(std::move(other.mapping_)),
        view_(std::exchange(other.view_, nullptr)),
        size_(std::exchange(other.size_, 0)) {}
  MappedFile& operator=(MappedFile&& other) noexcept {
    if (this != &other) {
      mapping_ = std::move(other.mapping_);
      view_ = std::exchange(other.view_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // Unmaps the view, then closes the mapping and the file.
  ~MappedFile() = default;

  // Null when any step failed (an empty file, a folder or a missing file
  // cannot be mapped); the objects of the earlier steps are closed then, and
  // on Windows the failing step's error stays the thread's last error.
  void* view() const { return view_; }
  uintptr_t address() const { return reinterpret_cast<uintptr_t>(view_); }
  size_t size() const { return size_; }
  std::span<const uint8_t> Bytes() const { return {static_cast<const uint8_t*>(view_), size_}; }
  bool valid() const { return view_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // Unmaps and closes now.
  void reset() {
    mapping_.reset();
    view_ = nullptr;
    size_ = 0;
  }

  // Tests make the file's opening fail with `error` (0: the system's answer
  // again), as on a read-only file, which Wine opens for writing.
  static void ForceOpenFailure(uint32_t error);

 private:
  // One implementation per system.
  static MappedFile Open(const std::string& path, bool writable);

  // The system's objects behind the view, closed by their own deleter.
  std::shared_ptr<void> mapping_;
  void* view_ = nullptr;
  size_t size_ = 0;
};

}  // namespace ts::platform
