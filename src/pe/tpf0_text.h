#pragma once
// A component stream in the toolkit's binary stored form ("TPF0") converted
// to its textual form description.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ts::pe {

// Objects, lists and collections nested deeper than this are refused.
inline constexpr int kTpf0MaxDepth = 64;

// The lines of the text form of the stream's root object and everything in
// it. Throws EResourceFormat when the stream does not start with "TPF0", is
// cut short, holds an unknown value type or nests deeper than kTpf0MaxDepth.
// Bytes after the root object are ignored.
std::vector<std::string> Tpf0ToText(std::span<const uint8_t> data);

}  // namespace ts::pe
