#pragma once
// Small PE32 images made byte by byte for the reader's tests: a DOS header
// with _lfanew 40h, the NT headers, a section table, and whatever a test
// writes at file positions.
#include <cstdint>
#include <string>
#include <vector>

namespace ts::pe::testing {

class ImageMaker {
 public:
  static constexpr uint32_t kLfanew = 0x40;
  static constexpr uint32_t kSectionTable = kLfanew + 248;

  explicit ImageMaker(size_t fileSize, uint16_t sectionCount = 0) : bytes(fileSize, 0) {
    Put16(0, 0x5A4D);
    Put32(60, kLfanew);
    Put32(kLfanew, 0x4550);
    Put16(kLfanew + 4, 0x14C);
    Put16(kLfanew + 6, sectionCount);
    Put16(kLfanew + 20, 224);
    Put16(kLfanew + 24, 0x10B);
  }

  void Put8(size_t pos, uint8_t v) { bytes.at(pos) = v; }
  void Put16(size_t pos, uint16_t v) {
    Put8(pos, v & 0xFF);
    Put8(pos + 1, v >> 8);
  }
  void Put32(size_t pos, uint32_t v) {
    Put16(pos, v & 0xFFFF);
    Put16(pos + 2, v >> 16);
  }
  // The text and its terminating zero.
  void PutText(size_t pos, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) Put8(pos + i, static_cast<uint8_t>(s[i]));
    Put8(pos + s.size(), 0);
  }
  void PutUtf16(size_t pos, const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) Put16(pos + 2 * i, s[i]);
  }

  void Section(unsigned index, const std::string& name, uint32_t va, uint32_t rawSize,
               uint32_t rawPtr, uint32_t characteristics = 0x40000040) {
    size_t h = kSectionTable + 40 * index;
    for (size_t i = 0; i < name.size() && i < 8; ++i) Put8(h + i, static_cast<uint8_t>(name[i]));
    Put32(h + 8, rawSize);
    Put32(h + 12, va);
    Put32(h + 16, rawSize);
    Put32(h + 20, rawPtr);
    Put32(h + 36, characteristics);
  }

  void Directory(unsigned index, uint32_t rva, uint32_t size) {
    Put32(kLfanew + 24 + 96 + 8 * index, rva);
    Put32(kLfanew + 24 + 96 + 8 * index + 4, size);
  }

  std::vector<uint8_t> bytes;
};

}  // namespace ts::pe::testing
