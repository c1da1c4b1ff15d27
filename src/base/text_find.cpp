#include "base/text_find.h"

namespace ts {

size_t FindTextFrom(std::string_view text, size_t from, std::string_view what, bool matchCase,
                    const UpperTable& upper) {
  if (what.empty() || from > text.size()) return std::string_view::npos;
  if (matchCase) return text.find(what, from);
  const size_t at = UpperText(text.substr(from), upper).find(UpperText(what, upper));
  if (at != std::string::npos) return from + at;
  return std::string_view::npos;
}

}  // namespace ts
