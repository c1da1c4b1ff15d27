#pragma once
// Files the editor dialog tests load and save: a scratch folder of their
// own, and the bytes of small pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace ts::test {

// A new folder under the system's temporary folder; removed with the
// files in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // The full path of `name` in the folder.
  std::string Path(const std::string& name) const;
  // Writes the file and returns its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string folder_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);

// A .bmp file: `bits` bits per pixel (8 brings a 256-colour grey table),
// pixels from `seed`, the pixels right after the colour table.
std::vector<uint8_t> BmpBytes(int width, int height, int bits, uint8_t seed);
// A one-image 32-bit .ico file.
std::vector<uint8_t> IcoBytes(int size, uint32_t colour);

}  // namespace ts::test
