#pragma once
// A file created for writing, replacing an existing one.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/handles.h"

namespace ts::platform {

class OutputFile {
 public:
  // Null when the file cannot be created; the system's last error says why.
  static std::unique_ptr<OutputFile> Create(const std::string& path);
  // The same, but null when a file of that name exists already.
  static std::unique_ptr<OutputFile> CreateNew(const std::string& path);
  // False unless every byte was written.
  bool Write(const void* data, size_t size);

 private:
  explicit OutputFile(UniqueHandle file) : file_(std::move(file)) {}
  UniqueHandle file_;
};

}  // namespace ts::platform
