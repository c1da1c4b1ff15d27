#include "memory/watch_file.h"

namespace ts {

namespace {
enum Tag : unsigned char { kInt8 = 2, kInt16 = 3, kInt32 = 4, kShortString = 6, kLongString = 12 };

void PutLittle(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads values from the front of the bytes; every failure leaves ok false.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool String(std::string& text) {
    unsigned char tag;
    uint32_t length;
    if (!Byte(tag)) return false;
    if (tag == kShortString) {
      if (!Little(1, length)) return false;
    } else if (tag == kLongString) {
      if (!Little(4, length)) return false;
    } else {
      return false;
    }
    if (length > bytes_.size() - pos_) return false;  // never allocate past the file
    text.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
  }

  bool Integer(int32_t& value) {
    unsigned char tag;
    if (!Byte(tag)) return false;
    const int width = tag == kInt8 ? 1 : tag == kInt16 ? 2 : tag == kInt32 ? 4 : 0;
    uint32_t bits;
    if (width == 0 || !Little(width, bits)) return false;
    const int shift = 32 - 8 * width;  // sign-extend
    value = static_cast<int32_t>(bits << shift) >> shift;
    return true;
  }

 private:
  bool Byte(unsigned char& b) {
    if (pos_ >= bytes_.size()) return false;
    b = static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }
  bool Little(int bytes, uint32_t& v) {
    if (bytes_.size() - pos_ < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return true;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};
}  // namespace

void WriteFileString(std::string& out, std::string_view text) {
  if (text.size() <= 255) {
    out.push_back(static_cast<char>(kShortString));
    PutLittle(out, static_cast<uint32_t>(text.size()), 1);
  } else {
    out.push_back(static_cast<char>(kLongString));
    PutLittle(out, static_cast<uint32_t>(text.size()), 4);
  }
  out.append(text);
}

void WriteFileInteger(std::string& out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  if (value >= -128 && value <= 127) {
    out.push_back(static_cast<char>(kInt8));
    PutLittle(out, bits, 1);
  } else if (value >= -32768 && value <= 32767) {
    out.push_back(static_cast<char>(kInt16));
    PutLittle(out, bits, 2);
  } else {
    out.push_back(static_cast<char>(kInt32));
    PutLittle(out, bits, 4);
  }
}

std::string EncodeWatchList(const WatchListFile& list) {
  std::string out;
  WriteFileString(out, list.process_path);
  WriteFileInteger(out, static_cast<int32_t>(list.rows.size()));
  for (const WatchFileRow& row : list.rows) {
    WriteFileString(out, row.address);
    WriteFileString(out, row.type);
    WriteFileString(out, row.old_value);
    WriteFileString(out, row.new_value);
    WriteFileString(out, row.hint);
  }
  return out;
}

WatchListReadResult DecodeWatchList(std::string_view bytes) {
  WatchListReadResult result;
  Reader in(bytes);
  if (!in.String(result.list.process_path)) return result;
  result.path_read = true;
  int32_t count;
  if (!in.Integer(count)) return result;
  for (int32_t i = 0; i < count; ++i) {
    WatchFileRow row;
    if (!in.String(row.address) || !in.String(row.type) || !in.String(row.old_value) ||
        !in.String(row.new_value) || !in.String(row.hint))
      return result;  // the row being built is dropped
    result.list.rows.push_back(std::move(row));
  }
  result.complete = true;
  return result;
}

bool SameProcessPath(std::string_view file_path, std::string_view process_path, const UpperTable& upper) {
  return UpperName(file_path, upper) == UpperName(process_path, upper);
}

std::string BadFormatFileText(std::string_view file_name) {
  const size_t slash = file_name.find_last_of("\\/:");
  return "Bad format file: " + std::string(slash == std::string_view::npos ? file_name : file_name.substr(slash + 1));
}

std::string LoadingListQuestion(std::string_view file_path) {
  return "Loading list for Process: \r" + std::string(file_path);
}

}  // namespace ts
