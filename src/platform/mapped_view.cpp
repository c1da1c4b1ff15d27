#include "platform/mapped_view.h"

namespace ts::platform {

bool MappedView::OpenView(const std::string& path) {
  CloseView();
  file_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file_, &size) || static_cast<uint64_t>(size.QuadPart) > SIZE_MAX) {
    CloseView();
    return false;
  }
  mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ == nullptr) {
    CloseView();
    return false;
  }
  base_ = static_cast<const uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (base_ == nullptr) {
    CloseView();
    return false;
  }
  size_ = static_cast<size_t>(size.QuadPart);
  return true;
}

void MappedView::CloseView() {
  if (base_ != nullptr) UnmapViewOfFile(base_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  base_ = nullptr;
  mapping_ = nullptr;
  file_ = INVALID_HANDLE_VALUE;
  size_ = 0;
}

}  // namespace ts::platform
