#include "ui/file_bytes.h"

#include <stdexcept>

#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/system_error.h"

namespace ts::ui {

namespace {
[[noreturn]] void Fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " \"" + path + "\". " + platform::SystemErrorText());
}
}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) Fail("Cannot open file", path);
  return bytes;
}

void WriteFileBytes(const std::string& path, const void* data, size_t size) {
  auto file = platform::OutputFile::Create(path);
  if (!file) Fail("Cannot create file", path);
  if (!file->Write(data, size)) Fail("Cannot write file", path);
}

}  // namespace ts::ui
