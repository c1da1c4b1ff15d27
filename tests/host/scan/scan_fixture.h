#pragma once
// Small helpers of the scan tests: values as the bytes memory holds, and
// looking an address up in a result set.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "scan/compare.h"
#include "scan/result_set.h"
#include "scan/snapshot.h"
#include "scan/value_type.h"

namespace ts::scan::test {

// The bytes of `text` as a value of `kind` ("nan" for a NaN); patterns: the
// text's bytes (UTF-16: from UTF-8).
inline std::string ValueBytes(ValueKind kind, const std::string& text) {
  if (kind == ValueKind::Float32 || kind == ValueKind::Float64) {
    const double d = text == "nan" ? std::nan("") : std::strtod(text.c_str(), nullptr);
    if (kind == ValueKind::Float64) return std::string(reinterpret_cast<const char*>(&d), 8);
    const float f = static_cast<float>(d);
    return std::string(reinterpret_cast<const char*>(&f), 4);
  }
  if (kind == ValueKind::AnsiText) return text;
  if (IsPattern(kind)) return ParseValue(kind, text).bytes;
  const uint64_t bits = ParseValue(kind, text).bits;
  return std::string(reinterpret_cast<const char*>(&bits), KindSize(kind));
}

inline Condition Cond(ValueKind kind, Compare compare, const std::string& a = "", const std::string& b = "",
                      Against against = Against::Previous, bool caseSensitive = true) {
  Condition c;
  c.compare = compare;
  c.against = against;
  if (!a.empty()) c.value = ParseValue(kind, a, caseSensitive);
  if (!b.empty()) c.upper = ParseValue(kind, b, caseSensitive);
  return c;
}

inline bool Holds(const ResultSet& set, uint64_t address) {
  for (uint64_t i = 0; i < set.Count(); ++i)
    if (set.Address(i) == address) return true;
  return false;
}

// A snapshot's file on a disk in memory that can be made full or unreadable.
struct FakeDisk {
  std::string bytes;
  uint64_t room = ~uint64_t{0};
  bool failReads = false;
  int open = 0;    // files alive
  int opened = 0;  // files made
};

class FakeSpillFile : public SpillFile {
 public:
  static constexpr char kDiskFullText[] = "There is not enough space on the disk.";
  static constexpr char kReadFailedText[] = "The request could not be performed because of an I/O device error.";

  explicit FakeSpillFile(FakeDisk& disk) : disk_(disk) {
    ++disk_.open;
    ++disk_.opened;
    disk_.bytes.clear();
  }
  ~FakeSpillFile() override { --disk_.open; }
  bool Append(const void* data, size_t size) override {
    if (disk_.bytes.size() + size > disk_.room) return Refuse(kDiskFullText);
    disk_.bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  bool ReadAt(uint64_t offset, void* data, size_t size) override {
    if (disk_.failReads || offset + size > disk_.bytes.size()) return Refuse(kReadFailedText);
    std::memcpy(data, disk_.bytes.data() + offset, size);
    return true;
  }
  std::string ErrorText() const override { return error_; }

 private:
  bool Refuse(const char* text) {
    error_ = text;
    return false;
  }
  FakeDisk& disk_;
  std::string error_;
};

inline SpillFileOpener FakeSpill(FakeDisk& disk) {
  return [&disk] { return std::make_unique<FakeSpillFile>(disk); };
}

}  // namespace ts::scan::test
