#pragma once
// The stored hits of the super fast search and their re-check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ansi_case.h"
#include "base/memory_source.h"

namespace ts {

// One stored search result.
struct TInfoSearch {
  uint64_t Address = 0;
  std::string Value;  // as typed, upper-cased (case-insensitive String) or the hex digits
  uint32_t IsHex = 0;  // 0 String, 1 HEX
};

// The stored results in the order found. A search stores one value text for
// many hits, so the texts are kept once and each record holds an index.
class SearchResults {
 public:
  void AddFound(uint64_t address, std::string_view value, bool isHex);
  void ClearFound();

  size_t Count() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }
  TInfoSearch At(size_t i) const;
  uint64_t AddressAt(size_t i) const { return records_[i].address; }

  // Keeps the records for which keep(i) is true, in order.
  template <class Keep>
  void RemoveUnless(Keep keep) {
    size_t out = 0;
    for (size_t i = 0; i < records_.size(); ++i)
      if (keep(i)) records_[out++] = records_[i];
    records_.resize(out);
  }

 private:
  struct Record {
    uint64_t address;
    uint32_t value;  // index into values_
  };
  struct ValueText {
    std::string text;
    bool isHex;
  };
  std::vector<Record> records_;
  std::vector<ValueText> values_;
};

// The question after a search that stored hits:
// "Found is: <count>" CR "Insert to ListView ?".
std::string FoundQuestionText(size_t count);

enum class RefineResult { ProcessClosed, Done };

// The pre-search check: every record whose memory can be read again and no
// longer holds `value` is removed; unreadable records stay. Each record is
// compared by its own kind.
RefineResult RefineFound(SearchResults& results, const MemorySourceOpener& open,
                         std::string_view value, bool caseSensitive,
                         const UpperTable& upper);

}  // namespace ts
