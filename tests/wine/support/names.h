#pragma once
// Comparing file names and paths as the system does (ASCII case folded).
#include <string>
#include <string_view>

namespace ts::test {

// True when the file-name part of `path` is `name`, case folded.
bool HasFileName(std::string_view path, std::string_view name);

}  // namespace ts::test
