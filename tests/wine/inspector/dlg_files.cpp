#include "wine/inspector/dlg_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/icon_file.h"

namespace ts::test {

ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH];
  const std::string base(temp, GetTempPathA(sizeof temp, temp));
  for (unsigned n = GetTickCount();; ++n) {
    folder_ = base + (base.empty() || base.back() == '\\' ? "" : "\\") + "dlg" + std::to_string(n);
    if (CreateDirectoryA(folder_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      ADD_FAILURE() << "cannot make " << folder_;
      break;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA(Path(fd.cFileName).c_str());
    } while (FindNextFileA(find, &fd));
    FindClose(find);
  }
  RemoveDirectoryA(folder_.c_str());
}

std::string ScratchFolder::Path(const std::string& name) const { return folder_ + "\\" + name; }

std::string ScratchFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string path = Path(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << path;
  return path;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
  return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> BmpBytes(int width, int height, int bits, uint8_t seed) {
  const int colours = bits <= 8 ? 1 << bits : 0;
  const int stride = ((width * bits + 31) / 32) * 4;
  const uint32_t head = 14 + 40 + 4 * colours;
  const uint32_t size = head + static_cast<uint32_t>(stride * height);
  std::vector<uint8_t> f(size);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(f.data() + at, &v, 2); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, size);
  put32(10, head);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, static_cast<uint16_t>(bits));
  for (int i = 0; i < colours; ++i) {
    const uint8_t grey = static_cast<uint8_t>(i * 255 / (colours - 1));
    f[54 + 4 * i] = f[55 + 4 * i] = f[56 + 4 * i] = grey;
  }
  // Pixel bytes only: the padding at each row's end stays zero.
  const int used = (width * bits + 7) / 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < used; ++x)
      f[head + static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(seed + 7 * y + 13 * x);
  return f;
}

std::vector<uint8_t> IcoBytes(int size, uint32_t colour) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, colour | 0xFF000000);
  return IconFileBytes(size, size, pixels, {});
}

}  // namespace ts::test
