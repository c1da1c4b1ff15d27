#include "scan/scan_console.h"

#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "base/ansi_text.h"
#include "base/hex_text.h"
#include "base/utf8.h"

namespace ts::scan {

namespace {

struct KindWord {
  std::string_view word;
  ValueKind kind;
};
constexpr KindWord kKinds[] = {
    {"u8", ValueKind::UInt8},   {"i8", ValueKind::Int8},       {"u16", ValueKind::UInt16},
    {"i16", ValueKind::Int16},  {"u32", ValueKind::UInt32},    {"i32", ValueKind::Int32},
    {"u64", ValueKind::UInt64}, {"i64", ValueKind::Int64},     {"f32", ValueKind::Float32},
    {"f64", ValueKind::Float64}, {"text", ValueKind::AnsiText}, {"utf16", ValueKind::Utf16Text},
    {"bytes", ValueKind::ByteArray},
};

struct CompareWord {
  std::string_view word;
  Compare compare;
  int values;  // typed values that follow
};
constexpr CompareWord kCompares[] = {
    {"=", Compare::Equal, 1},          {"!=", Compare::NotEqual, 1},
    {"<", Compare::Less, 1},           {">", Compare::Greater, 1},
    {"between", Compare::Between, 2},  {"unknown", Compare::Unknown, 0},
    {"increased", Compare::Increased, 0}, {"decreased", Compare::Decreased, 0},
    {"increased-by", Compare::IncreasedBy, 1}, {"decreased-by", Compare::DecreasedBy, 1},
    {"changed", Compare::Changed, 0},  {"unchanged", Compare::Unchanged, 0},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The first word of `s`; `s` keeps what follows it, less one blank.
std::string_view NextWord(std::string_view& s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  size_t n = 0;
  while (n < s.size() && !IsBlank(s[n])) ++n;
  const std::string_view word = s.substr(0, n);
  s.remove_prefix(n);
  if (!s.empty()) s.remove_prefix(1);
  return word;
}

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('\'');
  out.append(s);
  out.push_back('\'');
  return out;
}

bool OnOff(std::string_view word, std::string_view command) {
  if (word == "on") return true;
  if (word == "off") return false;
  Fail(std::string(command) + " takes on or off, not " + Quote(word));
}

template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class T>
std::string FloatText(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}


// A value's bytes for `set`: the typed value in the type's width.
std::string WriteBytes(const TypedValue& v) {
  const size_t size = KindSize(v.kind);
  if (IsPattern(v.kind)) {
    if (v.mask.find('\0') != std::string::npos) Fail("a value to write has no ?? bytes");
    return v.bytes;
  }
  std::string out(size, '\0');
  if (v.kind == ValueKind::Float32) {
    const float f = static_cast<float>(v.number);
    std::memcpy(out.data(), &f, sizeof f);
  } else if (v.kind == ValueKind::Float64) {
    std::memcpy(out.data(), &v.number, sizeof v.number);
  } else {
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((v.bits >> (8 * i)) & 0xFF);
  }
  return out;
}

}  // namespace

std::string ValueText(ValueKind kind, const uint8_t* p, size_t width) {
  switch (kind) {
    case ValueKind::Int8: return std::to_string(Load<int8_t>(p));
    case ValueKind::UInt8: return std::to_string(Load<uint8_t>(p));
    case ValueKind::Int16: return std::to_string(Load<int16_t>(p));
    case ValueKind::UInt16: return std::to_string(Load<uint16_t>(p));
    case ValueKind::Int32: return std::to_string(Load<int32_t>(p));
    case ValueKind::UInt32: return std::to_string(Load<uint32_t>(p));
    case ValueKind::Int64: return std::to_string(Load<int64_t>(p));
    case ValueKind::UInt64: return std::to_string(Load<uint64_t>(p));
    case ValueKind::Float32: return FloatText(Load<float>(p));
    case ValueKind::Float64: return FloatText(Load<double>(p));
    case ValueKind::AnsiText: {
      std::string out(reinterpret_cast<const char*>(p), width);
      for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '.';
      return AnsiToUtf8(out);
    }
    case ValueKind::Utf16Text: {
      std::string out;
      for (size_t i = 0; i + 1 < width; i += 2) {
        uint32_t c = Load<uint16_t>(p + i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < width) {
          const uint32_t low = Load<uint16_t>(p + i + 2);
          if (low >= 0xDC00 && low < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
          }
        }
        if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c < 0xE000)) c = '.';
        AppendUtf8(out, c);
      }
      return out;
    }
    case ValueKind::ByteArray: {
      std::string out;
      for (size_t i = 0; i < width; ++i) {
        if (i) out.push_back(' ');
        out += IntToHex(p[i], 2);
      }
      return out;
    }
  }
  return {};
}

uint64_t SnapshotValueCount(const ResultSet& set) {
  if (!set.snapshot) return set.Count();
  uint64_t n = 0;
  const SnapshotStore& s = *set.snapshot;
  for (size_t i = 0; i < s.RangeCount(); ++i) {
    const uint64_t base = s.RangeBase(i), end = base + s.RangeSize(i);
    const uint64_t first = (base + set.step - 1) / set.step * set.step;
    if (first + set.width <= end) n += (end - set.width - first) / set.step + 1;
  }
  return n;
}

ScanConsole::ScanConsole(MemorySourceOpener open, uint64_t budgetBytes,
                         std::function<std::unique_ptr<SnapshotStore>()> newSnapshot)
    : open_(std::move(open)), stack_(budgetBytes), newSnapshot_(std::move(newSnapshot)) {}

uint64_t ScanConsole::DefaultBudget() { return sizeof(void*) >= 8 ? uint64_t{2} << 30 : uint64_t{512} << 20; }

int ScanConsole::Run(std::istream& in, std::ostream& out, std::ostream& err) {
  int status = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (Trim(line) == "quit") break;
    try {
      const std::string result = Command(line);
      if (!result.empty()) out << result << '\n' << std::flush;
    } catch (const std::exception& e) {
      err << "error: " << e.what() << '\n' << std::flush;
      status = 1;
    }
  }
  return status;
}

std::string ScanConsole::Command(std::string_view line) {
  std::string_view rest = Trim(line);
  const std::string_view word = NextWord(rest);
  if (word.empty()) return {};
  if (word == "type") {
    const std::string_view name = Trim(rest);
    for (const KindWord& k : kKinds)
      if (k.word == name) {
        kind_ = k.kind;
        return "ok";
      }
    Fail("unknown type " + Quote(name));
  }
  if (word == "case") {
    caseSensitive_ = OnOff(Trim(rest), word);
    return "ok";
  }
  if (word == "align") {
    aligned_ = OnOff(Trim(rest), word);
    return "ok";
  }
  if (word == "first" || word == "next") return Scan(word == "first", rest);
  if (word == "count") {
    if (!Trim(rest).empty()) Fail("count takes nothing after it");
    return Matches();
  }
  if (word == "list") return List(rest);
  if (word == "undo" || word == "redo") {
    if (!Trim(rest).empty()) Fail(std::string(word) + " takes nothing after it");
    if (!(word == "undo" ? stack_.Undo() : stack_.Redo())) Fail(std::string("nothing to ") + std::string(word));
    return Matches();
  }
  if (word == "set") return Set(rest);
  Fail("unknown command " + Quote(word));
}

std::unique_ptr<MemorySource> ScanConsole::OpenOrDrop() {
  std::unique_ptr<MemorySource> source = open_ ? open_() : nullptr;
  if (!source) {
    stack_.Clear();
    Fail("Process closed");
  }
  return source;
}

std::string ScanConsole::Matches() const {
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  return std::to_string(set ? SnapshotValueCount(*set) : 0) + " matches";
}

std::string ScanConsole::Scan(bool first, std::string_view rest) {
  Condition c;
  // "vs-first" at the end of a next scan.
  std::string_view args = Trim(rest);
  constexpr std::string_view kVsFirst = "vs-first";
  if (!first && args.size() >= kVsFirst.size() && args.substr(args.size() - kVsFirst.size()) == kVsFirst &&
      (args.size() == kVsFirst.size() || IsBlank(args[args.size() - kVsFirst.size() - 1]))) {
    c.against = Against::First;
    args = Trim(args.substr(0, args.size() - kVsFirst.size()));
  }
  const std::string_view op = NextWord(args);
  const CompareWord* found = nullptr;
  for (const CompareWord& w : kCompares)
    if (w.word == op) found = &w;
  if (!found) Fail("unknown comparison " + Quote(op));
  c.compare = found->compare;
  const std::shared_ptr<const ResultSet> previous = stack_.Current();
  if (!first && !previous) Fail("no first scan yet");
  // A next scan keeps the type of the scans before it.
  const ValueKind kind = first ? kind_ : previous->kind;
  if (found->values == 1) {
    // The rest of the line is the value (text may hold blanks).
    c.value = ParseValue(kind, c.compare == Compare::IncreasedBy || c.compare == Compare::DecreasedBy ? Trim(args) : args,
                         caseSensitive_);
  } else if (found->values == 2) {
    const std::string_view low = NextWord(args);
    c.value = ParseValue(kind, low, caseSensitive_);
    c.upper = ParseValue(kind, Trim(args), caseSensitive_);
  } else if (!Trim(args).empty()) {
    Fail(std::string(op) + " takes no value");
  }

  ScanOptions options;
  options.anyOffset = !aligned_;
  options.newSnapshot = newSnapshot_;
  std::unique_ptr<MemorySource> source = OpenOrDrop();
  std::shared_ptr<const ResultSet> set =
      first ? FirstScan(*source, kind_, c, options) : NextScan(*source, *previous, c, options);
  if (!set) Fail("the scan was stopped");
  stack_.Push(std::move(set));
  return Matches();
}

std::string ScanConsole::List(std::string_view rest) {
  uint64_t limit = 100;
  if (const std::string_view n = Trim(rest); !n.empty()) {
    const auto r = std::from_chars(n.data(), n.data() + n.size(), limit);
    if (r.ec != std::errc() || r.ptr != n.data() + n.size()) Fail("list takes a count, not " + Quote(n));
  }
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  if (!set) Fail("no scan yet");
  std::unique_ptr<MemorySource> source = OpenOrDrop();
  const AddressWidth width = source->Width();
  std::string out;
  uint64_t listed = 0;
  auto line = [&](uint64_t address, const uint8_t* value) {
    if (listed++) out.push_back('\n');
    out += AddressText(address, width) + " " + ValueText(set->kind, value, set->width);
  };
  if (set->snapshot) {
    const SnapshotStore& s = *set->snapshot;
    std::vector<uint8_t> scratch;
    for (size_t i = 0; i < s.RangeCount() && listed < limit; ++i) {
      const uint64_t base = s.RangeBase(i), end = base + s.RangeSize(i);
      for (uint64_t a = (base + set->step - 1) / set->step * set->step; a + set->width <= end && listed < limit;
           a += set->step)
        line(a, s.View(i, a - base, set->width, scratch));
    }
  } else {
    for (uint64_t i = 0; i < set->Count() && listed < limit; ++i) line(set->Address(i), set->Value(i));
  }
  // An empty list still answers, so that a driving program never waits.
  return listed ? out : "0 listed";
}

std::string ScanConsole::Set(std::string_view rest) {
  const std::string_view address = NextWord(rest);
  uint64_t at = 0;
  if (address.empty() || !TryHexToUInt(address, at)) Fail("set takes a hex address, not " + Quote(address));
  const std::string bytes = WriteBytes(ParseValue(kind_, rest, true));
  std::unique_ptr<MemorySource> source = OpenOrDrop();
  if (at > source->Width().mask) Fail("the address " + Quote(address) + " is beyond the process's width");
  if (!source->Write(at, bytes.data(), bytes.size())) Fail(source->ErrorText());
  return "ok";
}

}  // namespace ts::scan
