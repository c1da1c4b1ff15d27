#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ansi_case.h"

namespace ts {

// The five texts of one watch row as a list file stores them (the check
// state is not stored).
struct WatchFileRow {
  std::string address;
  std::string type;
  std::string old_value;
  std::string new_value;
  std::string hint;

  bool operator==(const WatchFileRow&) const = default;
};

// A list file: the process path, then the rows.
struct WatchListFile {
  std::string process_path;
  std::vector<WatchFileRow> rows;
};

// Tagged values, little-endian, no header: a string is tag 6 with a one-byte
// length (up to 255) or tag 12 with a four-byte length; an integer is tag 2,
// 3 or 4 with one, two or four signed bytes, the smallest that holds it.
void WriteFileString(std::string& out, std::string_view text);
void WriteFileInteger(std::string& out, int32_t value);

// The bytes of a whole list file.
std::string EncodeWatchList(const WatchListFile& list);

// What reading a list file gave. A format error (an unknown tag, the end of
// the file inside a value) stops the reading: `path_read` tells whether the
// process path was read, `rows` holds the rows completed before the error.
struct WatchListReadResult {
  bool path_read = false;
  bool complete = false;
  WatchListFile list;
};
WatchListReadResult DecodeWatchList(std::string_view bytes);

// Whether a file made for `file_path` belongs to the process `process_path`:
// both upper-cased with the system's table and compared.
bool SameProcessPath(std::string_view file_path, std::string_view process_path, const UpperTable& upper);

// Message texts of loading.
std::string BadFormatFileText(std::string_view file_name);        // name without its folder
std::string LoadingListQuestion(std::string_view file_path);      // the path from the file

}  // namespace ts
