#pragma once
// Files and folders of the system.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts::platform {

// True when the path names an existing file (a folder is not a file).
bool FileExists(const std::string& path);
// The system directory without a trailing "\".
std::string SystemDirectory();
// The program's own file.
std::string ModuleFileName();
// The folder of the program's file, with its trailing "\".
std::string ProgramFolder();
// The last write time of an existing file (a FILETIME's 100 ns count), or
// nothing when the path names no file (a folder is not a file).
std::optional<uint64_t> FileWriteTime(const std::string& path);
// The bytes this user may still write on the volume that holds `fileName`
// (its folder need exist, the file need not; a bare name is in the current
// folder). False when the system cannot tell.
bool FreeBytesOfFileVolume(const std::string& fileName, uint64_t& bytes);
// The whole file's bytes, others free to read and write it meanwhile. False
// with the system's error (GetLastError) when it cannot be opened or read
// whole; ERROR_NOT_ENOUGH_MEMORY for a file of 2 GB or more.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace ts::platform
