#pragma once
// Whole files read and written by the toolkit's load and save commands;
// failures raise the toolkit's file errors with the system's reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ts::ui {

// "Cannot open file "<path>". <system text>" when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Creates or replaces the file; "Cannot create file "<path>". <system
// text>" when it cannot be created, "Cannot write file ..." when not every
// byte gets written.
void WriteFileBytes(const std::string& path, const void* data, size_t size);

}  // namespace ts::ui
