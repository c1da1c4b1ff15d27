#include "search/buffer_scan.h"

#include <cstring>
#include <type_traits>

#include "base/convert.h"
#include "base/hex_text.h"

// SSE2: always on x86-64; on i686 chosen at run time.
#if defined(__SSE2__)
#define TS_SSE2 1
#define TS_SSE2_FN
#elif defined(__i386__) && defined(__GNUC__)
#define TS_SSE2 1
#define TS_SSE2_RUNTIME 1
#define TS_SSE2_FN __attribute__((target("sse2")))
#endif
#if TS_SSE2
#include <emmintrin.h>
#endif
// AVX2 where the processor has it, chosen at run time.
#if TS_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TS_AVX2 1
#define TS_AVX2_FN __attribute__((target("avx2")))
#include <immintrin.h>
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

void CandidateFinder::ByteSet::Add(unsigned char b) {
  table[b] = true;
  if (count < kMaxSet) bytes[count] = b;
  ++count;
}

void CandidateFinder::ByteSet::Finish() {
  if (count < 2 || count > kMaxSet) return;
  unsigned char bits = 0;
  for (unsigned k = 1; k < count; ++k) bits |= static_cast<unsigned char>(bytes[k] ^ bytes[0]);
  // The set lies in the 2^popcount(bits) bytes that differ from bytes[0]
  // only in `bits`; when it has that many members it is all of them.
  byOr = (1u << __builtin_popcount(bits)) == count;
  orBits = bits;
  orValue = static_cast<unsigned char>(bytes[0] | bits);
}

CandidateFinder::CandidateFinder(const SearchPattern& p) : length_(p.bytes.size()) {
  if (length_ == 0) return;
  const auto lastWanted = static_cast<unsigned char>(p.bytes.back());
  for (unsigned b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    if (ts::IsFirstByte(p, c)) first_.Add(c);
    if ((p.fold ? (*p.upper)[c] : c) == lastWanted) last_.Add(c);
  }
  first_.Finish();
  last_.Finish();
  // A third byte, from the middle of the value (the first byte again when
  // it has no middle).
  midAt_ = length_ >= 3 ? length_ / 2 : 0;
  const auto midWanted = static_cast<unsigned char>(p.bytes[midAt_]);
  for (unsigned b = 0; b < 256; ++b)
    midTable_[b] = (p.fold ? (*p.upper)[b] : b) == midWanted;
  firstLanes_.Make(first_);
  lastLanes_.Make(last_);
}

// kOr (0): bytes[0] the value, bytes[1] the bits; else 1, 2 or 4 bytes to
// compare with, repeated to fill four.
void CandidateFinder::Lanes::Make(const ByteSet& s) {
  unsigned char b[4];
  if (s.byOr) {
    b[0] = s.orValue;
    b[1] = s.orBits;
    b[2] = b[3] = 0;
    kind = 0;
  } else {
    for (unsigned k = 0; k < 4; ++k) b[k] = s.bytes[k < s.count ? k : 0];
    kind = s.count <= 1 ? 1 : s.count == 2 ? 2 : 4;
  }
  for (unsigned k = 0; k < 4; ++k)
    for (unsigned j = 0; j < 16; ++j) bytes[k][j] = b[k];
}

#if TS_SSE2
namespace {

TS_SSE2_FN inline __m128i Load(const unsigned char* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// How a byte set is tested: kOr by one OR and one compare (want[0] the value,
// want[1] the bits), otherwise by comparing with N bytes.
constexpr unsigned kOr = 0;

template <unsigned N>
TS_SSE2_FN inline __m128i InSet(__m128i v, const __m128i* want) {
  if constexpr (N == kOr) {
    return _mm_cmpeq_epi8(_mm_or_si128(v, want[1]), want[0]);
  } else {
    __m128i m = _mm_cmpeq_epi8(v, want[0]);
    for (unsigned k = 1; k < N; ++k) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, want[k]));
    return m;
  }
}

// Lanes of offsets at..at+15 whose byte is in f and whose byte `back`
// further is in l.
template <unsigned NF, unsigned NL>
TS_SSE2_FN inline __m128i Hits16(const unsigned char* buf, size_t at, size_t back,
                                 const __m128i* f, const __m128i* l) {
  return _mm_and_si128(InSet<NF>(Load(buf + at), f), InSet<NL>(Load(buf + at + back), l));
}

TS_SSE2_FN inline unsigned Bits(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }

// The first offset of mask m (bits from offset at) whose byte `mid.at`
// further is in mid's table, or SIZE_MAX. Checked here, without leaving the
// vector loop: a folded value doubles the first- and last-byte hits.
inline size_t FirstMid(uint64_t m, const unsigned char* buf, size_t at, const MidByte& mid) {
  for (; m; m &= m - 1) {
    const size_t c = at + static_cast<size_t>(__builtin_ctzll(m));
    if (mid.table[buf[c + mid.at]]) return c;
  }
  return SIZE_MAX;
}

// The first such offset in [i, stop) that passes mid, or stop once fewer
// than 16 are left (i then points at the rest). Each set comes as 4 lanes
// (see InSet).
template <unsigned NF, unsigned NL>
TS_SSE2_FN size_t ScanVector(const unsigned char* buf, size_t& i, size_t stop, size_t back,
                             const unsigned char (*first)[16], const unsigned char (*last)[16],
                             const MidByte& mid) {
  __m128i f[4], l[4];
  for (unsigned k = 0; k < 4; ++k) {
    f[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(first[k]));
    l[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(last[k]));
  }
  for (; stop - i >= 64; i += 64) {
    const __m128i a = Hits16<NF, NL>(buf, i, back, f, l);
    const __m128i b = Hits16<NF, NL>(buf, i + 16, back, f, l);
    const __m128i c = Hits16<NF, NL>(buf, i + 32, back, f, l);
    const __m128i d = Hits16<NF, NL>(buf, i + 48, back, f, l);
    if (!Bits(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) continue;
    const uint64_t m = uint64_t{Bits(a)} | uint64_t{Bits(b)} << 16 | uint64_t{Bits(c)} << 32 |
                       uint64_t{Bits(d)} << 48;
    if (const size_t hit = FirstMid(m, buf, i, mid); hit != SIZE_MAX) return hit;
  }
  for (; stop - i >= 16; i += 16)
    if (unsigned m = Bits(Hits16<NF, NL>(buf, i, back, f, l)))
      if (const size_t hit = FirstMid(m, buf, i, mid); hit != SIZE_MAX) return hit;
  return stop;
}

#if TS_AVX2
template <unsigned N>
TS_AVX2_FN inline __m256i InSet32(__m256i v, const __m256i* want) {
  if constexpr (N == kOr) {
    return _mm256_cmpeq_epi8(_mm256_or_si256(v, want[1]), want[0]);
  } else {
    __m256i m = _mm256_cmpeq_epi8(v, want[0]);
    for (unsigned k = 1; k < N; ++k) m = _mm256_or_si256(m, _mm256_cmpeq_epi8(v, want[k]));
    return m;
  }
}

template <unsigned NF, unsigned NL>
TS_AVX2_FN inline __m256i Hits32(const unsigned char* buf, size_t at, size_t back,
                                 const __m256i* f, const __m256i* l) {
  const auto* p = reinterpret_cast<const __m256i*>(buf + at);
  const auto* q = reinterpret_cast<const __m256i*>(buf + at + back);
  return _mm256_and_si256(InSet32<NF>(_mm256_loadu_si256(p), f),
                          InSet32<NL>(_mm256_loadu_si256(q), l));
}

// ScanVector 32 bytes at a time; stops with fewer than 64 left.
template <unsigned NF, unsigned NL>
TS_AVX2_FN size_t ScanVector32(const unsigned char* buf, size_t& i, size_t stop, size_t back,
                               const unsigned char (*first)[16], const unsigned char (*last)[16],
                               const MidByte& mid) {
  __m256i f[4], l[4];
  for (unsigned k = 0; k < 4; ++k) {
    f[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(first[k])));
    l[k] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(last[k])));
  }
  for (; stop - i >= 64; i += 64) {
    const __m256i a = Hits32<NF, NL>(buf, i, back, f, l);
    const __m256i b = Hits32<NF, NL>(buf, i + 32, back, f, l);
    const __m256i any = _mm256_or_si256(a, b);
    if (_mm256_testz_si256(any, any)) continue;
    const uint64_t m = uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(a))} |
                       uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(b))} << 32;
    if (const size_t hit = FirstMid(m, buf, i, mid); hit != SIZE_MAX) return hit;
  }
  return stop;
}

bool wideAllowed = true;

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && wideAllowed;
}
#endif

// fn(integral_constant NF, integral_constant NL) with the kinds of the two sets.
template <class Fn>
size_t WithKinds(unsigned nf, unsigned nl, Fn fn) {
  auto last = [&](auto f) {
    switch (nl) {
      case kOr: return fn(f, std::integral_constant<unsigned, kOr>{});
      case 1: return fn(f, std::integral_constant<unsigned, 1>{});
      case 2: return fn(f, std::integral_constant<unsigned, 2>{});
      default: return fn(f, std::integral_constant<unsigned, 4>{});
    }
  };
  switch (nf) {
    case kOr: return last(std::integral_constant<unsigned, kOr>{});
    case 1: return last(std::integral_constant<unsigned, 1>{});
    case 2: return last(std::integral_constant<unsigned, 2>{});
    default: return last(std::integral_constant<unsigned, 4>{});
  }
}

bool HasSse2() {
#if TS_SSE2_RUNTIME
  static const bool has = __builtin_cpu_supports("sse2");
  return has;
#else
  return true;
#endif
}

}  // namespace
#endif

// The first offset in [from, stop) whose byte is in first_, whose byte
// `back` further is in `last` and whose byte mid.at further is in mid's
// table, or stop. Reads buf[from, stop + back); mid.at <= back.
size_t CandidateFinder::Scan(const unsigned char* buf, size_t from, size_t stop, size_t back,
                             const ByteSet& last, const Lanes& lastLanes,
                             const MidByte& mid) const {
  size_t i = from;
#if TS_SSE2
  if (first_.count <= kMaxSet && last.count <= kMaxSet && HasSse2()) {
    const auto* f = firstLanes_.bytes;
    const auto* l = lastLanes.bytes;
    const size_t hit = WithKinds(firstLanes_.kind, lastLanes.kind, [&](auto nf, auto nl) {
#if TS_AVX2
      if (HasAvx2())
        if (size_t h = ScanVector32<nf(), nl()>(buf, i, stop, back, f, l, mid); h < stop) return h;
#endif
      return ScanVector<nf(), nl()>(buf, i, stop, back, f, l, mid);
    });
    if (hit < stop) return hit;
  }
#endif
  for (; i < stop; ++i)
    if (first_.table[buf[i]] && last.table[buf[i + back]] && mid.table[buf[i + mid.at]]) return i;
  return stop;
}

size_t CandidateFinder::Next(const unsigned char* buf, size_t from, size_t end,
                             size_t size) const {
  if (length_ == 0 || length_ > size) return end;
  const size_t fits = size - length_ + 1;  // offsets where the value fits
  const size_t stop = end < fits ? end : fits;
  if (from >= stop) return end;
  if (length_ == 1 && first_.count == 1) {
    const void* hit = std::memchr(buf + from, first_.bytes[0], stop - from);
    return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - buf) : end;
  }
  // Both loads stay inside the buffer: i + back + 15 < fits + back = size.
  const size_t hit = Scan(buf, from, stop, length_ - 1, last_, lastLanes_, {midAt_, midTable_});
  return hit < stop ? hit : end;
}

size_t CandidateFinder::NextFirst(const unsigned char* buf, size_t from, size_t end) const {
  if (length_ == 0 || from >= end) return end;
  if (first_.count == 1) {
    const void* hit = std::memchr(buf + from, first_.bytes[0], end - from);
    return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - buf) : end;
  }
  return Scan(buf, from, end, 0, first_, firstLanes_, {0, first_.table});
}

void AllowWideScan(bool allow) {
#if TS_AVX2
  wideAllowed = allow;
#else
  (void)allow;
#endif
}

}  // namespace ts
