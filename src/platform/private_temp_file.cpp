#include "platform/private_temp_file.h"

#include <windows.h>

#include "platform/output_file.h"
#include "platform/wide_text.h"

namespace ts::platform {

namespace {

// A folder that did not exist before, made now under the temporary folder.
std::string MakeFreshFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) return {};
  std::string base = FromWide(temp, static_cast<int>(n));
  if (base.back() != '\\') base += '\\';
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string folder = base + "Taskscope-" + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(++serial);
    if (::CreateDirectoryW(ToWide(folder).c_str(), nullptr)) return folder;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace

std::unique_ptr<PrivateTempFile> PrivateTempFile::Create(const std::string& name, const void* data,
                                                         size_t size) {
  const std::string folder = MakeFreshFolder();
  if (folder.empty()) return nullptr;
  const std::string path = folder + "\\" + name;
  bool written = false;
  if (auto file = OutputFile::CreateNew(path)) written = file->Write(data, size);
  if (!written) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(ToWide(path).c_str());
    ::RemoveDirectoryW(ToWide(folder).c_str());
    ::SetLastError(error);
    return nullptr;
  }
  return std::unique_ptr<PrivateTempFile>(new PrivateTempFile(folder, path));
}

PrivateTempFile::~PrivateTempFile() {
  ::DeleteFileW(ToWide(path_).c_str());
  ::RemoveDirectoryW(ToWide(folder_).c_str());
}

}  // namespace ts::platform
