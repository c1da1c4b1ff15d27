#include "platform/version_info.h"

#include <cwchar>

#include "platform/wide_text.h"

namespace ts::platform {

std::optional<FileVersionInfo> FileVersionInfo::Load(const std::string& path) {
  const std::wstring file = ToWide(path);
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (size == 0) return std::nullopt;
  FileVersionInfo info;
  info.block_.resize(size);
  if (!::GetFileVersionInfoW(file.c_str(), handle, size, info.block_.data())) return std::nullopt;
  return info;
}

std::optional<VS_FIXEDFILEINFO> FileVersionInfo::Fixed() const {
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block_.data(), L"\\", &value, &length) || value == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  return *static_cast<const VS_FIXEDFILEINFO*>(value);
}

std::optional<std::string> FileVersionInfo::Text(const std::string& sub_block) const {
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block_.data(), ToWide(sub_block).c_str(), &value, &length) || value == nullptr)
    return std::nullopt;
  // The length counts the units with the closing zero, which may be missing.
  const auto* text = static_cast<const wchar_t*>(value);
  return FromWide(text, static_cast<int>(wcsnlen(text, length)));
}

}  // namespace ts::platform
