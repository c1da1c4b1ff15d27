#pragma once
#include <string>
#include <string_view>

namespace ts {

// The file-name part of a path: the text after the last of `separators`
// ("\" and ":" for the system's paths; add "/" for paths of the host).
std::string FileNamePart(std::string_view path, std::string_view separators = "\\:");

}  // namespace ts
