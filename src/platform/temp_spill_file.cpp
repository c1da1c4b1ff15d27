#include "platform/temp_spill_file.h"

#include <algorithm>

#include "platform/process.h"
#include "platform/system_error.h"
#include "platform/wide_text.h"

namespace ts::platform {

namespace {
constexpr DWORD kMaxCall = DWORD{1} << 30;  // bytes a single read or write is given
}

std::unique_ptr<TempSpillFile> TempSpillFile::Create(std::string& error) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH || ::GetTempFileNameW(folder, L"tss", 0, name) == 0) {
    error = SystemErrorText();
    return nullptr;
  }
  // GetTempFileName made the file: it is opened again to be deleted on close.
  UniqueHandle file(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) {
    error = SystemErrorText();
    ::DeleteFileW(name);
    return nullptr;
  }
  return std::unique_ptr<TempSpillFile>(new TempSpillFile(std::move(file), FromWide(name)));
}

bool TempSpillFile::Refuse() {
  error_ = SystemErrorText();
  return false;
}

bool TempSpillFile::Append(const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    if (ForcedFailure(ForcedCall::SpillFileWrite)) return Refuse();
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(end_);
    at.OffsetHigh = static_cast<DWORD>(end_ >> 32);
    const DWORD n = static_cast<DWORD>(std::min<size_t>(size, kMaxCall));
    DWORD written = 0;
    if (!::WriteFile(file_.get(), p, n, &written, &at)) return Refuse();
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return Refuse();
    }
    p += written;
    size -= written;
    end_ += written;
  }
  return true;
}

bool TempSpillFile::ReadAt(uint64_t offset, void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD n = static_cast<DWORD>(std::min<size_t>(size, kMaxCall));
    DWORD got = 0;
    if (!::ReadFile(file_.get(), p, n, &got, &at)) return Refuse();
    if (got == 0) {
      ::SetLastError(ERROR_HANDLE_EOF);
      return Refuse();
    }
    p += got;
    size -= got;
    offset += got;
  }
  return true;
}

}  // namespace ts::platform
