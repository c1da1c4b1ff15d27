#include "scan/compare.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace ts::scan {
namespace {

template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// The first address at or after max(from, address) that is a multiple of step.
bool FirstIndex(size_t size, size_t width, uint64_t address, uint64_t from, unsigned step, size_t& i) {
  if (size < width) return false;
  uint64_t a = std::max(from, address);
  a += (step - a % step) % step;
  if (a - address > size - width) return false;
  i = static_cast<size_t>(a - address);
  return true;
}

// Exact integer scans go through spans of kSpan bytes: the first span from
// i holding a T equal to `a` (its offset), or the first offset whose span
// passes `size`. Vectors of VB bytes, their lanes' results gathered with no
// branch: as fast as the bytes come from the cache.
constexpr size_t kSpan = 256;

template <class T, size_t VB>
[[gnu::always_inline]] inline size_t EqualSpanOf(const uint8_t* bytes, size_t i, size_t size, T a) {
  typedef T V __attribute__((vector_size(VB)));
  using M = decltype(V{} == V{});
  V want;
  for (size_t j = 0; j < VB / sizeof(T); ++j) want[j] = a;
  for (; i + kSpan <= size; i += kSpan) {
    const uint8_t* p = bytes + i;
    M any{};
    for (size_t k = 0; k < kSpan; k += VB) {
      V x;
      std::memcpy(&x, p + k, VB);
      any |= x == want;
    }
    uint64_t lanes[VB / 8];
    std::memcpy(lanes, &any, VB);
    uint64_t all = 0;
    for (uint64_t l : lanes) all |= l;
    if (all) return i;
  }
  return i;
}

template <class T>
size_t EqualSpan(const uint8_t* bytes, size_t i, size_t size, T a) {
  return EqualSpanOf<T, 16>(bytes, i, size, a);
}

// 32-byte vectors where the processor has them; not on Windows, where the
// compiler cannot align the stack to 32 bytes for such a vector spilled.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define TS_SCAN_AVX2 1
#endif

#ifdef TS_SCAN_AVX2
// The same in 32-byte vectors.
template <class T>
[[gnu::target("avx2")]] size_t EqualSpanAvx2(const uint8_t* bytes, size_t i, size_t size, T a) {
  return EqualSpanOf<T, 32>(bytes, i, size, a);
}
#endif

template <class T>
auto EqualSpanFinder() -> size_t (*)(const uint8_t*, size_t, size_t, T) {
#ifdef TS_SCAN_AVX2
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return &EqualSpanAvx2<T>;
#endif
  return &EqualSpan<T>;
}

// Integers' differences are taken in the unsigned type of their width.
template <class T, bool = std::is_floating_point_v<T>>
struct WideOf {
  using type = std::make_unsigned_t<T>;
};
template <class T>
struct WideOf<T, true> {
  using type = double;
};

template <class T>
class NumberMatcher final : public Matcher {
 public:
  NumberMatcher(const Condition& c) : Matcher(sizeof(T)), compare_(c.compare), first_(c.against == Against::First) {
    const TypedValue& v = c.value;
    if constexpr (std::is_floating_point_v<T>) {
      a_ = static_cast<T>(v.number);
      b_ = static_cast<T>(c.upper.number);
    } else {
      a_ = static_cast<T>(v.bits);
      b_ = static_cast<T>(c.upper.bits);
    }
    lo_ = v.low;
    hi_ = v.high;
    loIn_ = v.lowIncluded;
    hiIn_ = v.highIncluded;
  }

  void ScanFirst(const uint8_t* bytes, size_t size, uint64_t address, uint64_t from, unsigned step,
                 ResultWriter& out) const override {
    if constexpr (std::is_integral_v<T>) {
      if (compare_ == Compare::Equal && step == sizeof(T)) return ScanEqual(bytes, size, address, from, out);
    }
    With([&](auto pred) {
      size_t i;
      if (!FirstIndex(size, sizeof(T), address, from, step, i)) return;
      const size_t last = size - sizeof(T);
      if (step == sizeof(T)) {
        // Runs of aligned values: one branch-free pass that the compiler
        // vectorises, then a second look only where something matched.
        constexpr size_t kRun = 64;
        for (; i + (kRun - 1) * sizeof(T) <= last; i += kRun * sizeof(T)) {
          const uint8_t* p = bytes + i;
          unsigned any = 0;
          for (size_t k = 0; k < kRun; ++k) {
            const T x = Load<T>(p + k * sizeof(T));
            any |= pred(x, x) ? 1u : 0u;
          }
          if (!any) continue;
          for (size_t k = 0; k < kRun; ++k) {
            const T x = Load<T>(p + k * sizeof(T));
            if (pred(x, x)) out.Add(address + i + k * sizeof(T), p + k * sizeof(T), p + k * sizeof(T));
          }
        }
      }
      for (; i <= last; i += step) {
        const T x = Load<T>(bytes + i);
        if (pred(x, x)) out.Add(address + i, bytes + i, bytes + i);
      }
    });
  }

  void ScanPairs(const uint8_t* cur, const uint8_t* old, size_t size, uint64_t address, uint64_t from,
                 unsigned step, ResultWriter& out) const override {
    With([&](auto pred) {
      size_t i;
      if (!FirstIndex(size, sizeof(T), address, from, step, i)) return;
      for (const size_t last = size - sizeof(T); i <= last; i += step)
        if (pred(Load<T>(cur + i), Load<T>(old + i))) out.Add(address + i, cur + i, old + i);
    });
  }

  void ScanCandidates(const uint8_t* bytes, uint64_t address, const uint64_t* addresses, size_t n,
                      const uint8_t* prev, const uint8_t* first, ResultWriter& out) const override {
    const uint8_t* older = first_ ? first : prev;
    With([&](auto pred) {
      // The matches' indexes first (branch-free), then all of them at once.
      uint32_t which[ResultSet::kBlock];
      for (size_t k0 = 0; k0 < n; k0 += ResultSet::kBlock) {
        const size_t end = std::min(n, k0 + ResultSet::kBlock);
        size_t m = 0;
        for (size_t k = k0; k < end; ++k) {
          which[m] = static_cast<uint32_t>(k - k0);
          m += pred(Load<T>(bytes + (addresses[k] - address)), Load<T>(older + k * sizeof(T))) ? 1 : 0;
        }
        out.AddMatches<sizeof(T)>(addresses + k0, which, m, bytes, address, first + k0 * sizeof(T));
      }
    });
  }

 private:
  using Wide = typename WideOf<T>::type;

  // An exact aligned integer: spans of 256 bytes compared a vector at a
  // time (EqualSpan), a second look only at a span where one matched.
  void ScanEqual(const uint8_t* bytes, size_t size, uint64_t address, uint64_t from, ResultWriter& out) const {
    size_t i;
    if (!FirstIndex(size, sizeof(T), address, from, sizeof(T), i)) return;
    static const auto next = EqualSpanFinder<T>();
    while ((i = next(bytes, i, size, a_)) + kSpan <= size) {
      const uint8_t* p = bytes + i;
      for (size_t k = 0; k < kSpan; k += sizeof(T))
        if (Load<T>(p + k) == a_) out.Add(address + i + k, p + k, p + k);
      i += kSpan;
    }
    for (const size_t last = size - sizeof(T); i <= last; i += sizeof(T))
      if (Load<T>(bytes + i) == a_) out.Add(address + i, bytes + i, bytes + i);
  }

  bool InRange(double d) const {
    return (d > lo_ || (loIn_ && d == lo_)) && (d < hi_ || (hiIn_ && d == hi_));
  }

  // Calls run(pred) with pred(current, older) for the comparison.
  template <class Run>
  void With(Run&& run) const {
    const T a = a_, b = b_;
    constexpr bool kFloat = std::is_floating_point_v<T>;
    switch (compare_) {
      case Compare::Equal:
        if constexpr (kFloat) return run([this](T c, T) { return InRange(c); });
        else return run([a](T c, T) { return c == a; });
      case Compare::NotEqual:
        if constexpr (kFloat) return run([this](T c, T) { return c == c && !InRange(c); });
        else return run([a](T c, T) { return c != a; });
      case Compare::Less: return run([a](T c, T) { return c < a; });
      case Compare::Greater: return run([a](T c, T) { return c > a; });
      case Compare::Between: return run([a, b](T c, T) { return a <= c && c <= b; });
      case Compare::Increased: return run([](T c, T o) { return c > o; });
      case Compare::Decreased: return run([](T c, T o) { return c < o; });
      case Compare::IncreasedBy:
        if constexpr (kFloat) return run([this](T c, T o) { return c > o && InRange(double(c) - double(o)); });
        else return run([a](T c, T o) { return c > o && Wide(Wide(c) - Wide(o)) == Wide(a); });
      case Compare::DecreasedBy:
        if constexpr (kFloat) return run([this](T c, T o) { return c < o && InRange(double(o) - double(c)); });
        else return run([a](T c, T o) { return c < o && Wide(Wide(o) - Wide(c)) == Wide(a); });
      case Compare::Changed:
        if constexpr (kFloat) return run([](T c, T o) { return c == c && o == o && c != o; });
        else return run([](T c, T o) { return c != o; });
      case Compare::Unchanged: return run([](T c, T o) { return c == o; });
      case Compare::Unknown: return;
    }
  }

  Compare compare_;
  bool first_;
  T a_, b_;
  double lo_, hi_;
  bool loIn_, hiIn_;
};

// Text and byte arrays: the pattern's bytes under its mask, ASCII letters
// folded to capitals where the case is ignored (in UTF-16, the low byte of a
// unit whose high byte is 0).
class PatternMatcher final : public Matcher {
 public:
  PatternMatcher(const Condition& c, size_t width)
      : Matcher(width), compare_(c.compare), first_(c.against == Against::First) {
    const TypedValue& v = c.value;
    bytes_.assign(v.bytes.begin(), v.bytes.end());
    mask_.assign(v.mask.begin(), v.mask.end());
    bytes_.resize(width_);
    mask_.resize(width_);
    fold_.assign(width_, 0);
    for (size_t j = 0; j < width_; ++j) {
      const bool unitLow = v.kind != ValueKind::Utf16Text || (j % 2 == 0 && j + 1 < width_ && bytes_[j + 1] == 0);
      fold_[j] = v.foldCase && unitLow;
      if (fold_[j]) bytes_[j] = Upper(bytes_[j]);
      bytes_[j] &= mask_[j];
    }
    // A byte that memchr can look for.
    for (size_t j = 0; j < width_ && anchor_ < 0; ++j)
      if (mask_[j] == 0xFF && !(fold_[j] && Upper(bytes_[j]) != Lower(bytes_[j]))) anchor_ = static_cast<long>(j);
  }

  void ScanFirst(const uint8_t* bytes, size_t size, uint64_t address, uint64_t from, unsigned step,
                 ResultWriter& out) const override {
    size_t i;
    if (!FirstIndex(size, width_, address, from, step, i)) return;
    const size_t last = size - width_;
    if (compare_ == Compare::Equal && step == 1 && anchor_ >= 0) {
      const size_t at = static_cast<size_t>(anchor_);
      while (i <= last) {
        const void* hit = std::memchr(bytes + i + at, bytes_[at], last - i + 1);
        if (!hit) return;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - bytes) - at;
        if (Match(bytes + i)) out.Add(address + i, bytes + i, bytes + i);
        ++i;
      }
      return;
    }
    for (; i <= last; i += step)
      if (Test(bytes + i, bytes + i)) out.Add(address + i, bytes + i, bytes + i);
  }

  void ScanPairs(const uint8_t* cur, const uint8_t* old, size_t size, uint64_t address, uint64_t from,
                 unsigned step, ResultWriter& out) const override {
    size_t i;
    if (!FirstIndex(size, width_, address, from, step, i)) return;
    for (const size_t last = size - width_; i <= last; i += step)
      if (Test(cur + i, old + i)) out.Add(address + i, cur + i, old + i);
  }

  void ScanCandidates(const uint8_t* bytes, uint64_t address, const uint64_t* addresses, size_t n,
                      const uint8_t* prev, const uint8_t* first, ResultWriter& out) const override {
    const uint8_t* older = first_ ? first : prev;
    for (size_t k = 0; k < n; ++k) {
      const uint8_t* p = bytes + (addresses[k] - address);
      if (Test(p, older + k * width_)) out.Add(addresses[k], p, first + k * width_);
    }
  }

 private:
  static uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
  static uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

  bool Match(const uint8_t* p) const {
    for (size_t j = 0; j < width_; ++j) {
      const uint8_t c = fold_[j] ? Upper(p[j]) : p[j];
      if ((c & mask_[j]) != bytes_[j]) return false;
    }
    return true;
  }
  bool Test(const uint8_t* cur, const uint8_t* old) const {
    switch (compare_) {
      case Compare::Equal: return Match(cur);
      case Compare::NotEqual: return !Match(cur);
      case Compare::Changed: return std::memcmp(cur, old, width_) != 0;
      case Compare::Unchanged: return std::memcmp(cur, old, width_) == 0;
      default: return false;
    }
  }

  Compare compare_;
  bool first_;
  std::basic_string<uint8_t> bytes_, mask_, fold_;
  long anchor_ = -1;
};

bool Above(const TypedValue& a, const TypedValue& b) {
  // a > b in the type's order.
  if (IsFloat(a.kind)) return a.number > b.number;
  if (!IsSigned(a.kind)) return a.bits > b.bits;
  const unsigned shift = 64 - 8 * static_cast<unsigned>(KindSize(a.kind));
  return static_cast<int64_t>(a.bits << shift) > static_cast<int64_t>(b.bits << shift);
}

bool AboveZero(const TypedValue& v) {
  TypedValue zero;
  zero.kind = v.kind;
  return Above(v, zero);
}

}  // namespace

std::string_view CompareName(Compare c) {
  switch (c) {
    case Compare::Equal: return "Equal";
    case Compare::NotEqual: return "Not equal";
    case Compare::Less: return "Less than";
    case Compare::Greater: return "Greater than";
    case Compare::Between: return "Between";
    case Compare::Unknown: return "Unknown initial value";
    case Compare::Increased: return "Increased";
    case Compare::Decreased: return "Decreased";
    case Compare::IncreasedBy: return "Increased by";
    case Compare::DecreasedBy: return "Decreased by";
    case Compare::Changed: return "Changed";
    case Compare::Unchanged: return "Unchanged";
  }
  return "?";
}

bool ComparesOlder(Compare c) { return c >= Compare::Increased; }

void CheckCondition(ValueKind kind, const Condition& c, bool firstScan) {
  auto fail = [&](std::string_view rest) { throw ScanValueError(Quoted(CompareName(c.compare), rest)); };
  if (firstScan && ComparesOlder(c.compare)) fail(" needs a previous scan");
  if (!firstScan && c.compare == Compare::Unknown) fail(" is for the first scan only");
  if (IsPattern(kind)) {
    const bool fits = c.compare == Compare::Equal || (!firstScan && (c.compare == Compare::NotEqual ||
                                                                     c.compare == Compare::Changed ||
                                                                     c.compare == Compare::Unchanged));
    if (!fits) {
      std::string rest = " does not apply to ";
      rest += KindName(kind);
      if (firstScan) rest += " in a first scan";
      fail(rest);
    }
    return;
  }
  if ((c.compare == Compare::IncreasedBy || c.compare == Compare::DecreasedBy) && !AboveZero(c.value))
    fail(" needs an amount above 0");
  if (c.compare == Compare::Between && Above(c.value, c.upper))
    fail(" needs the first value at most the second");
}

std::unique_ptr<Matcher> MakeMatcher(ValueKind kind, const Condition& c, size_t patternWidth) {
  switch (kind) {
    case ValueKind::Int8: return std::make_unique<NumberMatcher<int8_t>>(c);
    case ValueKind::UInt8: return std::make_unique<NumberMatcher<uint8_t>>(c);
    case ValueKind::Int16: return std::make_unique<NumberMatcher<int16_t>>(c);
    case ValueKind::UInt16: return std::make_unique<NumberMatcher<uint16_t>>(c);
    case ValueKind::Int32: return std::make_unique<NumberMatcher<int32_t>>(c);
    case ValueKind::UInt32: return std::make_unique<NumberMatcher<uint32_t>>(c);
    case ValueKind::Int64: return std::make_unique<NumberMatcher<int64_t>>(c);
    case ValueKind::UInt64: return std::make_unique<NumberMatcher<uint64_t>>(c);
    case ValueKind::Float32: return std::make_unique<NumberMatcher<float>>(c);
    case ValueKind::Float64: return std::make_unique<NumberMatcher<double>>(c);
    default: {
      const bool typed = c.compare == Compare::Equal || c.compare == Compare::NotEqual;
      return std::make_unique<PatternMatcher>(c, typed ? c.value.bytes.size() : patternWidth);
    }
  }
}

}  // namespace ts::scan
