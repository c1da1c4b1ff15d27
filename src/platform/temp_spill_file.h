#pragma once
// A spill file in the system's temporary folder, made for this program and
// deleted by the system when it is closed (also when the program is killed).
#include <windows.h>

#include <memory>
#include <string>

#include "base/spill_file.h"
#include "platform/handles.h"

namespace ts::platform {

class TempSpillFile : public SpillFile {
 public:
  // Null when the file cannot be made; `error` gets the system's text.
  static std::unique_ptr<TempSpillFile> Create(std::string& error);

  bool Append(const void* data, size_t size) override;  // WriteFile at the end
  bool ReadAt(uint64_t offset, void* data, size_t size) override;
  std::string ErrorText() const override { return error_; }
  const std::string& Path() const { return path_; }

 private:
  TempSpillFile(UniqueHandle file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
  bool Refuse();
  UniqueHandle file_;
  std::string path_;
  std::string error_;
  uint64_t end_ = 0;
};

}  // namespace ts::platform
