#pragma once
// A read-only view of a whole file's bytes, open only while a tree is built.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ts::pe {

// The portable view: the whole file read into memory. (Windows builds map the
// file instead: platform/mapped_view.h, with the same two operations.)
class PeView {
 public:
  // Closes an open view first. False for a file that cannot be opened or
  // read, a folder, or an empty file (which cannot be mapped either).
  bool OpenView(const std::string& path);
  void CloseView();

  bool IsOpen() const { return open_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  bool ReadWholeFile(const std::string& path);

  std::vector<uint8_t> bytes_;
  bool open_ = false;
};

}  // namespace ts::pe
