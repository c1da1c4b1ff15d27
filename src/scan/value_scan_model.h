#pragma once
// The value scan window's state without the window: the options as the
// person set them, the scans and their undo stack, the row texts of the
// result list, what the buttons may do, and the texts the window shows.
// A scan is prepared here (its values parsed, its memory opened), run on
// another thread, and its result taken back here.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/address_width.h"
#include "base/memory_source.h"
#include "scan/compare.h"
#include "scan/scan_stack.h"
#include "scan/scan_walk.h"

namespace ts::scan {

// The type list of the window: sizes and kinds; the signed box picks the
// signed or unsigned integer of a size.
enum class TypeChoice : uint8_t { Byte, Bytes2, Bytes4, Bytes8, Float, Double, Text, Utf16, ByteArray };
inline constexpr TypeChoice kTypeChoices[] = {TypeChoice::Byte,  TypeChoice::Bytes2, TypeChoice::Bytes4,
                                              TypeChoice::Bytes8, TypeChoice::Float, TypeChoice::Double,
                                              TypeChoice::Text,  TypeChoice::Utf16,  TypeChoice::ByteArray};
std::string_view TypeChoiceName(TypeChoice choice);
ValueKind KindOf(TypeChoice choice, bool isSigned);

// The comparisons in the window's list, in order.
inline constexpr Compare kCompareChoices[] = {
    Compare::Equal,     Compare::NotEqual,  Compare::Less,        Compare::Greater,     Compare::Between,
    Compare::Unknown,   Compare::Increased, Compare::Decreased,   Compare::IncreasedBy, Compare::DecreasedBy,
    Compare::Changed,   Compare::Unchanged};

// How floats match, said in the window.
inline constexpr char kFloatRuleText[] = "Floats match at the digits typed: 12.5 matches 12.45 to 12.55";
inline constexpr char kProcessClosedText[] = "Process closed";
inline constexpr char kStoppedText[] = "Stopped";
// Above this many rows "Add to watch list" asks first.
inline constexpr size_t kWatchAskRows = 10000;
// The list shows at most this many rows (the list control counts in int).
inline constexpr uint64_t kMaxListRows = 0x7FFFFFFF;

struct ValueScanOptions {
  TypeChoice type = TypeChoice::Bytes4;
  bool isSigned = true;
  Compare compare = Compare::Equal;
  Against against = Against::Previous;
  std::string value, upper;  // upper: the other end of "Between"
  bool caseSensitive = true;
  bool aligned = true;
  ModuleFilter modules = ModuleFilter::All;
  bool writableOnly = true;
  std::string start, end;  // hex; empty: from 0, to the top
};

// A row for the memory viewer's watch list: HEX digits of the value's bytes
// (text as it is), so that the watch timer writes the same bytes back.
struct WatchAdd {
  uint64_t address = 0;
  bool isString = false;
  std::string value;
  std::string hint;  // the value's type
};

// "12.5 MB", "300 bytes": a byte count for people.
std::string ByteCountText(uint64_t bytes);
// "1.2 MB of 10.0 MB, 0.5 s".
std::string ProgressText(uint64_t done, uint64_t total, uint64_t elapsedMs);

// One scan ready to run off the window's thread: it owns what it reads.
class ScanJob {
 public:
  // The result set; null when stopped. Throws ScanValueError (a snapshot
  // that cannot be kept: the disk's text).
  std::shared_ptr<const ResultSet> Run();
  std::atomic<bool> stop{false};
  ScanProgress progress;

 private:
  friend class ValueScanModel;
  bool first = true;
  ValueKind kind = ValueKind::Int32;
  Condition condition;
  ScanOptions options;
  std::unique_ptr<MemorySource> source;
  std::shared_ptr<const ResultSet> previous;
};

class ValueScanModel {
 public:
  enum Column : int { kAddressColumn, kValueColumn, kPreviousColumn, kFirstColumn };

  // `open` gives the process's memory, null once it has ended; `newSnapshot`
  // makes the store of an unknown initial value (memory when not given).
  ValueScanModel(MemorySourceOpener open, AddressWidth width, uint64_t budgetBytes,
                 std::function<std::unique_ptr<SnapshotStore>()> newSnapshot = {});

  ValueScanOptions options;
  // Ascending module ranges, for the module modes.
  std::vector<AddressRange> moduleRanges;

  // A scan from the options: first, or next of the set in effect. Throws
  // ScanValueError (or std::runtime_error) with the text to show: a value
  // that does not parse, a comparison that does not fit, a bad range,
  // "Process closed" (the scans are dropped then).
  std::unique_ptr<ScanJob> Prepare(bool first);
  // The job's end: its set (null: stopped) becomes the one in effect.
  void Finish(std::shared_ptr<const ResultSet> set);
  // The job failed with `error`: the set before stays.
  void Fail(const std::string& error);
  // Whether a job is out (between Prepare and Finish or Fail).
  bool Running() const { return running_; }

  bool Undo();
  bool Redo();
  // A new search: the scans go.
  void NewScan();

  // What the buttons may do.
  bool CanFirst() const { return !running_ && !closed_; }
  bool CanNext() const { return !running_ && !closed_ && stack_.Current() != nullptr; }
  bool CanUndo() const { return !running_ && stack_.CanUndo(); }
  bool CanRedo() const { return !running_ && stack_.CanRedo(); }
  bool CanNew() const { return !running_ && (stack_.Levels() > 0 || closed_); }
  bool CanStop() const { return running_; }
  // The type is the set's while a set is in effect (a next scan keeps it).
  bool CanChangeType() const { return !running_ && stack_.Current() == nullptr; }
  // Enter: the next scan, the first when none is in effect.
  bool EnterRunsNext() const { return stack_.Current() != nullptr; }
  bool Closed() const { return closed_; }

  std::shared_ptr<const ResultSet> Current() const { return stack_.Current(); }
  const ScanStack& Stack() const { return stack_; }

  // "Found: N" of the set in effect (empty: none).
  std::string FoundText() const;
  // What became of the last action when it did not give a set: a failure's
  // text, "Stopped", "Process closed" (empty otherwise).
  const std::string& MessageText() const { return message_; }
  // "Skipped: R regions, B" of the set in effect (empty: none skipped).
  std::string SkippedText() const;
  // "N older scans dropped for memory" (empty: none).
  std::string DroppedText() const;

  // Rows of the list: the candidates of the set in effect, at most
  // kMaxListRows (a snapshot set has none: it keeps every place).
  uint64_t RowCount() const;
  uint64_t RowAddress(uint64_t row) const;
  // A cell's text: Value is the value read last (ReadRows), else the scan's.
  std::string Cell(uint64_t row, int column) const;
  // Reads the values of rows [first, first + count) again; false when the
  // process has ended (the scans are dropped then).
  bool ReadRows(uint64_t first, uint64_t count);
  // The watch list rows of `rows`.
  std::vector<WatchAdd> WatchRows(const std::vector<uint64_t>& rows) const;

 private:
  std::unique_ptr<MemorySource> OpenOrClose();
  void Close();
  ValueKind Kind() const;

  MemorySourceOpener open_;
  AddressWidth width_;
  ScanStack stack_;
  std::function<std::unique_ptr<SnapshotStore>()> newSnapshot_;
  bool running_ = false;
  bool closed_ = false;
  std::string message_;
  // Values read again, by row, for the set in effect.
  std::unordered_map<uint64_t, std::string> read_;
};

}  // namespace ts::scan
