#pragma once
// A file of a given name in a fresh folder of our own under the system's
// temporary folder, so that it never replaces a file someone else made.
// The file and its folder go when the object goes.
#include <cstddef>
#include <memory>
#include <string>

namespace ts::platform {

class PrivateTempFile {
 public:
  // Null when the folder or the file cannot be made or written; the
  // system's last error says why.
  static std::unique_ptr<PrivateTempFile> Create(const std::string& name, const void* data, size_t size);
  ~PrivateTempFile();
  PrivateTempFile(const PrivateTempFile&) = delete;
  PrivateTempFile& operator=(const PrivateTempFile&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }

 private:
  PrivateTempFile(std::string folder, std::string path) : folder_(std::move(folder)), path_(std::move(path)) {}
  std::string folder_, path_;
};

}  // namespace ts::platform
