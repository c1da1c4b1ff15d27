#pragma once
// A read-only memory mapping of a whole file, for the PE reader.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace ts::platform {

class MappedView {
 public:
  MappedView() = default;
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
  ~MappedView() { CloseView(); }

  // Closes an open view first. False when the file cannot be opened, mapped
  // (an empty file cannot) or viewed.
  bool OpenView(const std::string& path);
  void CloseView();

  bool IsOpen() const { return base_ != nullptr; }
  std::span<const uint8_t> Bytes() const { return {base_, size_}; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  const uint8_t* base_ = nullptr;
  size_t size_ = 0;
};

}  // namespace ts::platform
