#include "platform/mapped_file.h"

#include <utility>

namespace ts::platform {
namespace {
DWORD g_open_failure = 0;
}  // namespace

void MappedFile::ForceOpenFailure(DWORD error) { g_open_failure = error; }

MappedFile MappedFile::OpenReadWrite(const std::string& path) { return Open(path, true); }

MappedFile MappedFile::OpenReadOnly(const std::string& path) { return Open(path, false); }

MappedFile MappedFile::Open(const std::string& path, bool writable) {
  MappedFile m;
  if (g_open_failure != 0) {
    ::SetLastError(g_open_failure);
    return m;
  }
  const DWORD access = writable ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  const DWORD share = writable ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
  UniqueHandle file(::CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return m;
  UniqueHandle mapping(::CreateFileMappingA(file.get(), nullptr,
                                            writable ? PAGE_READWRITE : PAGE_READONLY, 0, 0,
                                            nullptr));
  if (!mapping) return m;
  void* view = ::MapViewOfFile(mapping.get(), writable ? FILE_MAP_ALL_ACCESS : FILE_MAP_READ, 0,
                               0, 0);
  if (view == nullptr) return m;
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file.get(), &size);
  m.file_ = std::move(file);
  m.mapping_ = std::move(mapping);
  m.view_ = view;
  m.size_ = static_cast<size_t>(size.QuadPart);
  return m;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : file_(std::move(other.file_)),
      mapping_(std::move(other.mapping_)),
      view_(std::exchange(other.view_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    reset();
    file_ = std::move(other.file_);
    mapping_ = std::move(other.mapping_);
    view_ = std::exchange(other.view_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { reset(); }

void MappedFile::reset() {
  if (view_ != nullptr) ::UnmapViewOfFile(view_);
  view_ = nullptr;
  size_ = 0;
  mapping_.reset();
  file_.reset();
}

}  // namespace ts::platform
