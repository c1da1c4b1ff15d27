#include "platform/files.h"

#include "base/path_text.h"
#include "platform/handles.h"
#include "platform/wide_text.h"

#include <windows.h>

#include <utility>

namespace ts::platform {

bool FileExists(const std::string& path) {
  const DWORD attr = ::GetFileAttributesW(ToWide(path).c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SystemDirectory() {
  constexpr UINT kUnits = 256;
  wchar_t buf[kUnits] = {};
  const UINT n = ::GetSystemDirectoryW(buf, kUnits);
  std::string dir = n < kUnits ? FromWide(buf, static_cast<int>(n)) : std::string();
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::string ModuleFileName() {
  wchar_t buf[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, buf, MAX_PATH);
  return FromWide(buf, static_cast<int>(n));
}

std::string ProgramFolder() {
  const std::string program = ModuleFileName();
  return program.substr(0, program.size() - FileNamePart(program).size());
}

std::optional<uint64_t> FileWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

bool FreeBytesOfFileVolume(const std::string& fileName, uint64_t& bytes) {
  const size_t slash = fileName.find_last_of("\\/:");
  // The folder with its separator ("C:" stays a drive's current folder).
  const std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  const std::wstring wideFolder = ToWide(folder);
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(folder.empty() ? nullptr : wideFolder.c_str(), &available, nullptr, nullptr))
    return false;
  bytes = available.QuadPart;
  return true;
}

namespace {

// The file's bytes into `bytes` (a std::string or a byte vector), others
// free to read and write it meanwhile.
template <typename Bytes>
bool ReadInto(const std::string& path, Bytes& bytes) {
  UniqueHandle file(::CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  auto read = [&] {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return false;
    if (size.QuadPart > 0x7FFFFFFF) {
      ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    bytes.assign(static_cast<size_t>(size.QuadPart), 0);
    DWORD got = 0;
    return bytes.empty() || (::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                             got == bytes.size());
  };
  if (read()) return true;
  // The caller reads the reason after the file is closed.
  const DWORD error = ::GetLastError();
  file.reset();
  ::SetLastError(error);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) { return ReadInto(path, bytes); }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) { return ReadInto(path, bytes); }

}  // namespace ts::platform
