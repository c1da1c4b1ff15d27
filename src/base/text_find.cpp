#include "base/text_find.h"

namespace ts {

size_t FindTextFrom(std::string_view text, size_t from, std::string_view what, bool matchCase,
                    const UpperTable& upper) {
  if (what.empty() || from > text.size()) return std::string_view::npos;
  if (matchCase) return text.find(what, from);
  // Compared byte by byte through the table: no upper-cased copy of the text.
  const size_t n = what.size();
  const std::string want = UpperName(what, upper);
  for (size_t i = from; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && upper[static_cast<unsigned char>(text[i + k])] ==
                        static_cast<unsigned char>(want[k]))
      ++k;
    if (k == n) return i;
  }
  return std::string_view::npos;
}

}  // namespace ts
