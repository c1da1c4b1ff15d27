#pragma once
// A file's version resource, read through the wide calls.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ts::platform {

class FileVersionInfo {
 public:
  // Nothing when the file has no version resource or cannot be read.
  static std::optional<FileVersionInfo> Load(const std::string& path);
  // The fixed part ("\"); nothing when the block has none.
  std::optional<VS_FIXEDFILEINFO> Fixed() const;
  // A string value, e.g. "\StringFileInfo\040904E4\FileDescription";
  // nothing when the block has no such value.
  std::optional<std::string> Text(const std::string& sub_block) const;

 private:
  std::vector<unsigned char> block_;
};

}  // namespace ts::platform
