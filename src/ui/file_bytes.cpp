#include "ui/file_bytes.h"

#include <windows.h>

#include <stdexcept>

#include "platform/handles.h"
#include "platform/output_file.h"
#include "platform/system_error.h"

namespace ts::ui {

namespace {
[[noreturn]] void Fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " \"" + path + "\". " + platform::SystemErrorText());
}
}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  platform::UniqueHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Fail("Cannot open file", path);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) Fail("Cannot open file", path);
  if (size.QuadPart > 0x7FFFFFFF) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    Fail("Cannot open file", path);
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() && (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size()))
    Fail("Cannot open file", path);
  return bytes;
}

void WriteFileBytes(const std::string& path, const void* data, size_t size) {
  auto file = platform::OutputFile::Create(path);
  if (!file) Fail("Cannot create file", path);
  if (!file->Write(data, size)) Fail("Cannot write file", path);
}

}  // namespace ts::ui
