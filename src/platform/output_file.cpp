#include "platform/output_file.h"

#include "platform/wide_text.h"

namespace ts::platform {

namespace {

HANDLE CreateForWriting(const std::string& path, DWORD disposition) {
  return ::CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path) {
  HANDLE h = CreateForWriting(path, CREATE_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<OutputFile>(new OutputFile(UniqueHandle(h)));
}

std::unique_ptr<OutputFile> OutputFile::CreateNew(const std::string& path) {
  HANDLE h = CreateForWriting(path, CREATE_NEW);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<OutputFile>(new OutputFile(UniqueHandle(h)));
}

bool OutputFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD part = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file_.get(), p, part, &written, nullptr) || written == 0) return false;
    p += written;
    size -= written;
  }
  return true;
}

}  // namespace ts::platform
