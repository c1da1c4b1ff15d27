#include "platform/mapped_file.h"

#include <windows.h>

#include "platform/handles.h"
#include "platform/wide_text.h"

namespace ts::platform {
namespace {

DWORD g_open_failure = 0;

struct Mapping {
  UniqueHandle file;
  UniqueHandle mapping;
  UniqueView view;  // unmapped first, then the mapping and the file close
};

}  // namespace

void MappedFile::ForceOpenFailure(uint32_t error) { g_open_failure = error; }

MappedFile MappedFile::Open(const std::string& path, bool writable) {
  if (g_open_failure != 0) {
    ::SetLastError(g_open_failure);
    return MappedFile();
  }
  auto m = std::make_shared<Mapping>();
  // The failing step's error survives the closing of the earlier steps.
  const auto failed = [&m] {
    const DWORD error = ::GetLastError();
    m.reset();
    ::SetLastError(error);
    return MappedFile();
  };
  const DWORD access = writable ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  const DWORD share = writable ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
  m->file.reset(::CreateFileW(ToWide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!m->file) return failed();
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(m->file.get(), &size) || static_cast<uint64_t>(size.QuadPart) > SIZE_MAX)
    return failed();
  m->mapping.reset(::CreateFileMappingW(m->file.get(), nullptr,
                                        writable ? PAGE_READWRITE : PAGE_READONLY, 0, 0, nullptr));
  if (!m->mapping) return failed();
  m->view.reset(
      ::MapViewOfFile(m->mapping.get(), writable ? FILE_MAP_ALL_ACCESS : FILE_MAP_READ, 0, 0, 0));
  if (!m->view) return failed();
  MappedFile out;
  out.view_ = m->view.get();
  out.size_ = static_cast<size_t>(size.QuadPart);
  out.mapping_ = std::move(m);
  return out;
}

}  // namespace ts::platform
