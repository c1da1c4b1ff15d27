#include "platform/files.h"

#include <windows.h>

namespace ts::platform {

bool FileExists(const std::string& path) {
  const DWORD attr = ::GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SystemDirectory() {
  char buf[256] = {};
  const UINT n = ::GetSystemDirectoryA(buf, sizeof buf);
  std::string dir(buf, n < sizeof buf ? n : 0);
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::string ModuleFileName() {
  char buf[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, buf, MAX_PATH);
  return std::string(buf, n);
}

std::optional<uint64_t> FileWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace ts::platform
