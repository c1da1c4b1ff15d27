// The host's MappedFile: the file mapped whole with mmap.
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace ts::platform {
namespace {

struct Mapping {
  void* view = nullptr;
  size_t size = 0;
  ~Mapping() {
    if (view != nullptr) ::munmap(view, size);
  }
};

}  // namespace

MappedFile MappedFile::Open(const std::string& path, bool writable) {
  const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  void* view = MAP_FAILED;
  // A folder or an empty file has nothing to map, as on Windows.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) <= SIZE_MAX)
    view = ::mmap(nullptr, static_cast<size_t>(st.st_size),
                  writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (view == MAP_FAILED) return {};
  auto m = std::make_shared<Mapping>();
  m->view = view;
  m->size = static_cast<size_t>(st.st_size);
  MappedFile out;
  out.view_ = view;
  out.size_ = m->size;
  out.mapping_ = std::move(m);
  return out;
}

}  // namespace ts::platform
