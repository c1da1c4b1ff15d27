#include "pe/pe_view.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

namespace ts::pe {

bool PeView::OpenView(const std::string& path) {
  CloseView();
  // A folder opens on some systems and reports a nonsense size.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  try {
    return ReadWholeFile(path);
  } catch (const std::bad_alloc&) {
    CloseView();
    return false;
  }
}

bool PeView::ReadWholeFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  std::vector<uint8_t> bytes;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) {
    long size = std::ftell(f.get());
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    std::rewind(f.get());
  }
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(f.get()) || bytes.empty()) return false;
  bytes_ = std::move(bytes);
  open_ = true;
  return true;
}

void PeView::CloseView() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  open_ = false;
}

}  // namespace ts::pe
