#include "search/search_results.h"

#include <algorithm>

#include "base/hex_text.h"

namespace ts {

void SearchResults::AddFound(uint64_t address, std::string_view value, bool isHex) {
  if (values_.empty() || values_.back().isHex != isHex || values_.back().text != value)
    values_.push_back({std::string(value), isHex});
  records_.push_back({address, static_cast<uint32_t>(values_.size() - 1)});
}

void SearchResults::ClearFound() {
  records_.clear();
  records_.shrink_to_fit();
  values_.clear();
}

TInfoSearch SearchResults::At(size_t i) const {
  const ValueText& v = values_[records_[i].value];
  return {records_[i].address, v.text, v.isHex ? 1u : 0u};
}

std::string FoundQuestionText(size_t count) {
  return "Found is: " + std::to_string(count) + "\rInsert to ListView ?";
}

namespace {

// The hex digits a HEX record's bytes are compared with: a value of hex
// digits in its canonical form (two upper-case digits per byte, so that an
// odd count such as "ABC" reads as 0ABC), any other text as it stands.
std::string HexCompareText(std::string_view value) {
  const bool allHex = std::all_of(value.begin(), value.end(), IsHexDigit);
  return allHex ? StrToHexText(HexTextToStr(value)) : std::string(value);
}

}  // namespace

RefineResult RefineFound(SearchResults& results, const MemorySourceOpener& open,
                         std::string_view value, bool caseSensitive,
                         const UpperTable& upper) {
  std::unique_ptr<MemorySource> source = open ? open() : nullptr;
  if (!source) return RefineResult::ProcessClosed;

  const std::string hexValue = HexCompareText(value);
  const std::string upperValue = UpperName(value, upper);
  std::vector<bool> keep(results.Count(), true);
  std::string bytes;
  for (size_t i = results.Count(); i-- > 0;) {
    const TInfoSearch r = results.At(i);
    const size_t n = r.IsHex ? HexTextToStr(r.Value).size() : r.Value.size();
    bytes.assign(n, '\0');
    if (!source->Read(r.Address, bytes.data(), n)) continue;
    if (r.IsHex)
      keep[i] = StrToHexText(bytes) == hexValue;
    else if (caseSensitive)
      keep[i] = bytes == value;
    else
      keep[i] = UpperName(bytes, upper) == upperValue;
  }
  results.RemoveUnless([&](size_t i) { return keep[i]; });
  return RefineResult::Done;
}

}  // namespace ts
