#include "search/buffer_scan.h"

#include <cstring>

#include "base/convert.h"
#include "base/hex_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ts {

SearchPattern MakeSearchPattern(std::string_view value, bool isString,
                                bool caseSensitive, const UpperTable& upper) {
  SearchPattern p;
  p.upper = &upper;
  if (isString) {
    p.fold = !caseSensitive;
    p.bytes = p.fold ? UpperName(value, upper) : std::string(value);
    p.reportValue = p.bytes;
  } else {
    for (char c : value)
      if (!IsHexDigit(c)) throw EConvertError(InvalidIntegerText(value));
    p.isHex = true;
    p.bytes = HexTextToStr(value);
    p.reportValue = std::string(value);
  }
  if (!p.bytes.empty()) p.first = static_cast<unsigned char>(p.bytes[0]);
  return p;
}

bool MatchStringAt(const SearchPattern& p, const unsigned char* buf, size_t size, size_t i) {
  const size_t n = p.bytes.size();
  if (n == 0 || i > size || n > size - i) return false;
  const auto* want = reinterpret_cast<const unsigned char*>(p.bytes.data());
  if (!p.fold) return std::memcmp(buf + i, want, n) == 0;
  const UpperTable& up = *p.upper;
  for (size_t k = 0; k < n; ++k)
    if (up[buf[i + k]] != want[k]) return false;
  return true;
}

bool MatchHexAt(const SearchPattern& p, const unsigned char* buf, size_t size, size_t i) {
  const size_t n = p.bytes.size();
  if (n == 0 || i > size || n > size - i) return false;
  return std::memcmp(buf + i, p.bytes.data(), n) == 0;
}

FirstByteFinder::FirstByteFinder(const SearchPattern& p) {
  for (unsigned b = 0; b < 256; ++b) {
    if (p.bytes.empty() || !IsFirstByte(p, static_cast<unsigned char>(b))) continue;
    table_[b] = true;
    if (count_ < kMaxSet) set_[count_] = static_cast<unsigned char>(b);
    ++count_;
  }
}

size_t FirstByteFinder::Next(const unsigned char* buf, size_t from, size_t end) const {
  if (from >= end || count_ == 0) return end;
  if (count_ == 1) {
    const void* hit = std::memchr(buf + from, set_[0], end - from);
    return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - buf) : end;
  }
  size_t i = from;
#if defined(__SSE2__)
  if (count_ <= kMaxSet) {
    __m128i want[kMaxSet];
    for (unsigned k = 0; k < kMaxSet; ++k)
      want[k] = _mm_set1_epi8(static_cast<char>(set_[k < count_ ? k : 0]));
    auto mask16 = [&](const unsigned char* q) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      __m128i m = _mm_or_si128(_mm_cmpeq_epi8(v, want[0]), _mm_cmpeq_epi8(v, want[1]));
      m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, want[2]), _mm_cmpeq_epi8(v, want[3])));
      return static_cast<unsigned>(_mm_movemask_epi8(m));
    };
    for (; end - i >= 64; i += 64) {
      const uint64_t m = uint64_t{mask16(buf + i)} | uint64_t{mask16(buf + i + 16)} << 16 |
                         uint64_t{mask16(buf + i + 32)} << 32 | uint64_t{mask16(buf + i + 48)} << 48;
      if (m) return i + static_cast<size_t>(__builtin_ctzll(m));
    }
    for (; end - i >= 16; i += 16)
      if (unsigned m = mask16(buf + i)) return i + static_cast<size_t>(__builtin_ctz(m));
  }
#endif
  for (; i < end; ++i)
    if (table_[buf[i]]) return i;
  return end;
}

}  // namespace ts
