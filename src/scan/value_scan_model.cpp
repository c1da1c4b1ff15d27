#include "scan/value_scan_model.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "base/hex_text.h"
#include "scan/scan_console.h"

namespace ts::scan {

std::string_view TypeChoiceName(TypeChoice choice) {
  switch (choice) {
    case TypeChoice::Byte: return "Byte";
    case TypeChoice::Bytes2: return "2 bytes";
    case TypeChoice::Bytes4: return "4 bytes";
    case TypeChoice::Bytes8: return "8 bytes";
    case TypeChoice::Float: return "Float";
    case TypeChoice::Double: return "Double";
    case TypeChoice::Text: return "Text";
    case TypeChoice::Utf16: return "UTF-16 text";
    case TypeChoice::ByteArray: return "Array of bytes";
  }
  return {};
}

ValueKind KindOf(TypeChoice choice, bool isSigned) {
  switch (choice) {
    case TypeChoice::Byte: return isSigned ? ValueKind::Int8 : ValueKind::UInt8;
    case TypeChoice::Bytes2: return isSigned ? ValueKind::Int16 : ValueKind::UInt16;
    case TypeChoice::Bytes4: return isSigned ? ValueKind::Int32 : ValueKind::UInt32;
    case TypeChoice::Bytes8: return isSigned ? ValueKind::Int64 : ValueKind::UInt64;
    case TypeChoice::Float: return ValueKind::Float32;
    case TypeChoice::Double: return ValueKind::Float64;
    case TypeChoice::Text: return ValueKind::AnsiText;
    case TypeChoice::Utf16: return ValueKind::Utf16Text;
    case TypeChoice::ByteArray: return ValueKind::ByteArray;
  }
  return ValueKind::Int32;
}

std::string ByteCountText(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(bytes) / 1024;
  size_t u = 0;
  while (v >= 1024 && u + 1 < std::size(kUnits)) v /= 1024, ++u;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f %s", v, kUnits[u]);
  return buf;
}

std::string ProgressText(uint64_t done, uint64_t total, uint64_t elapsedMs) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", static_cast<double>(elapsedMs) / 1000);
  return ByteCountText(done) + " of " + ByteCountText(total) + ", " + seconds;
}

std::shared_ptr<const ResultSet> ScanJob::Run() {
  return first ? FirstScan(*source, kind, condition, options) : NextScan(*source, *previous, condition, options);
}

ValueScanModel::ValueScanModel(MemorySourceOpener open, AddressWidth width, uint64_t budgetBytes,
                               std::function<std::unique_ptr<SnapshotStore>()> newSnapshot)
    : open_(std::move(open)), width_(width), stack_(budgetBytes), newSnapshot_(std::move(newSnapshot)) {}

ValueKind ValueScanModel::Kind() const { return KindOf(options.type, options.isSigned); }

void ValueScanModel::Close() {
  stack_.Clear();
  read_.clear();
  closed_ = true;
  message_ = kProcessClosedText;
}

std::unique_ptr<MemorySource> ValueScanModel::OpenOrClose() {
  std::unique_ptr<MemorySource> source = closed_ || !open_ ? nullptr : open_();
  if (!source) {
    Close();
    throw std::runtime_error(kProcessClosedText);
  }
  return source;
}

namespace {

uint64_t RangeEnd(std::string_view text, AddressWidth width, bool isEnd) {
  uint64_t v = 0;
  if (text.empty()) return isEnd ? ~uint64_t{0} : 0;
  if (!TryHexToUInt(text, v) || v > width.mask)
    throw ScanValueError("'" + std::string(text) + "' is not an address");
  return v;
}

}  // namespace

std::unique_ptr<ScanJob> ValueScanModel::Prepare(bool first) {
  if (running_) throw std::runtime_error("A scan is running");
  if (closed_) throw std::runtime_error(kProcessClosedText);
  const std::shared_ptr<const ResultSet> previous = stack_.Current();
  if (!first && !previous) throw ScanValueError("No first scan yet");
  auto job = std::make_unique<ScanJob>();
  job->first = first;
  job->previous = previous;
  // A next scan keeps the type of the scans before it.
  job->kind = first ? Kind() : previous->kind;
  Condition& c = job->condition;
  c.compare = options.compare;
  c.against = options.against;
  const bool amount = c.compare == Compare::IncreasedBy || c.compare == Compare::DecreasedBy;
  const bool takesValue = !ComparesOlder(c.compare) || amount;
  if (takesValue && c.compare != Compare::Unknown) c.value = ParseValue(job->kind, options.value, options.caseSensitive);
  if (c.compare == Compare::Between) c.upper = ParseValue(job->kind, options.upper, options.caseSensitive);
  CheckCondition(job->kind, c, first);

  ScanOptions& o = job->options;
  o.anyOffset = !options.aligned;
  o.newSnapshot = newSnapshot_;
  o.stop = &job->stop;
  o.progress = &job->progress;
  o.filter.writableOnly = options.writableOnly;
  o.filter.modules = options.modules;
  o.filter.moduleRanges = moduleRanges;
  o.filter.start = RangeEnd(options.start, width_, false);
  o.filter.end = RangeEnd(options.end, width_, true);
  if (o.filter.end <= o.filter.start) throw ScanValueError("The range ends before it starts");

  job->source = OpenOrClose();
  running_ = true;
  return job;
}

void ValueScanModel::Finish(std::shared_ptr<const ResultSet> set) {
  running_ = false;
  if (!set) {
    message_ = kStoppedText;
    return;
  }
  message_.clear();
  read_.clear();
  stack_.Push(std::move(set));
}

void ValueScanModel::Fail(const std::string& error) {
  running_ = false;
  message_ = error;
}

bool ValueScanModel::Undo() {
  if (!CanUndo() || !stack_.Undo()) return false;
  message_ = closed_ ? kProcessClosedText : "";
  read_.clear();
  return true;
}

bool ValueScanModel::Redo() {
  if (!CanRedo() || !stack_.Redo()) return false;
  message_ = closed_ ? kProcessClosedText : "";
  read_.clear();
  return true;
}

void ValueScanModel::NewScan() {
  if (running_) return;
  stack_.Clear();
  read_.clear();
  message_.clear();
}

std::string ValueScanModel::FoundText() const {
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  return set ? "Found: " + std::to_string(SnapshotValueCount(*set)) : std::string();
}

std::string ValueScanModel::SkippedText() const {
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  // Shown after every scan, none skipped too: nothing is lost silently.
  if (!set) return {};
  return "Skipped: " + std::to_string(set->skippedRegions) + (set->skippedRegions == 1 ? " region, " : " regions, ") +
         ByteCountText(set->skippedBytes);
}

std::string ValueScanModel::DroppedText() const {
  const uint64_t n = stack_.Dropped();
  if (!n) return {};
  return std::to_string(n) + (n == 1 ? " older scan" : " older scans") + " dropped for memory";
}

uint64_t ValueScanModel::RowCount() const {
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  if (!set || set->snapshot) return 0;
  return std::min(set->Count(), kMaxListRows);
}

uint64_t ValueScanModel::RowAddress(uint64_t row) const { return stack_.Current()->Address(row); }

std::string ValueScanModel::Cell(uint64_t row, int column) const {
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  if (!set || row >= RowCount()) return {};
  switch (column) {
    case kAddressColumn: return AddressText(set->Address(row), width_);
    case kValueColumn: {
      const auto it = read_.find(row);
      if (it == read_.end()) return ValueText(set->kind, set->Value(row), set->width);
      return it->second.empty() ? "??" : ValueText(set->kind, reinterpret_cast<const uint8_t*>(it->second.data()),
                                                   set->width);
    }
    case kPreviousColumn: return ValueText(set->kind, set->Value(row), set->width);
    case kFirstColumn: return ValueText(set->kind, set->First(row), set->width);
  }
  return {};
}

bool ValueScanModel::ReadRows(uint64_t first, uint64_t count) {
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  if (!set || closed_) return !closed_;
  const uint64_t end = std::min(RowCount(), first + count);
  if (first >= end) return true;
  std::unique_ptr<MemorySource> source = open_ ? open_() : nullptr;
  if (!source) {
    Close();
    return false;
  }
  std::string bytes(set->width, '\0');
  for (uint64_t row = first; row < end; ++row) {
    // A value that cannot be read any more shows "??".
    read_[row] = source->Read(set->Address(row), bytes.data(), bytes.size()) ? bytes : std::string();
  }
  return true;
}

std::vector<WatchAdd> ValueScanModel::WatchRows(const std::vector<uint64_t>& rows) const {
  std::vector<WatchAdd> out;
  const std::shared_ptr<const ResultSet> set = stack_.Current();
  if (!set) return out;
  out.reserve(rows.size());
  const bool text = set->kind == ValueKind::AnsiText;
  for (uint64_t row : rows) {
    if (row >= RowCount()) continue;
    const auto it = read_.find(row);
    const std::string_view bytes = it != read_.end() && !it->second.empty()
                                       ? std::string_view(it->second)
                                       : std::string_view(reinterpret_cast<const char*>(set->Value(row)), set->width);
    WatchAdd w;
    w.address = set->Address(row);
    w.isString = text;
    w.value = text ? std::string(bytes) : StrToHexText(bytes);
    w.hint = std::string(KindName(set->kind));
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace ts::scan
