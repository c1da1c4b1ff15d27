#pragma once
// The value scan driven by text commands, one a line: what the console
// companion reads from standard input. Each command prints one result on
// `out` and flushes it (a driving program waits for it); a failed command
// prints "error: <text>" on `err` and the next command is read.
//
//   type u8|i8|u16|i16|u32|i32|u64|i64|f32|f64|text|utf16|bytes   -> ok
//   case on|off, align on|off                                      -> ok
//   first = V | != V | < V | > V | between V W | unknown           -> N matches
//   next  (the same, or) increased | decreased | increased-by N |
//         decreased-by N | changed | unchanged  [vs-first]         -> N matches
//   count -> N matches;  list [N] -> up to N lines "ADDRESS VALUE"
//   undo, redo -> the count they return to, as N matches
//   set ADDRESS V -> ok (V written as the current type)
//   quit (the end of the input does the same)
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <functional>
#include <memory>

#include "base/memory_source.h"
#include "scan/scan_stack.h"
#include "scan/scan_walk.h"

namespace ts::scan {

class ScanConsole {
 public:
  // `open` gives the process's memory for each command; null: the process
  // has ended ("Process closed") and the scans are dropped.
  // `newSnapshot` makes the store of an unknown initial value (memory only
  // when not given).
  explicit ScanConsole(MemorySourceOpener open, uint64_t budgetBytes = DefaultBudget(),
                       std::function<std::unique_ptr<SnapshotStore>()> newSnapshot = {});

  // Runs the commands of `in` to "quit" or its end; 1 when any failed, else 0.
  int Run(std::istream& in, std::ostream& out, std::ostream& err);
  // One command line: its result for `out`, or throws ScanValueError (or
  // std::runtime_error) with the error's text. Empty for a blank line.
  std::string Command(std::string_view line);

  // The undo stack's budget: a quarter of the address space's reach on a
  // 32-bit build (512 MiB), 2 GiB on 64-bit.
  static uint64_t DefaultBudget();

 private:
  std::string Scan(bool first, std::string_view rest);
  std::string List(std::string_view rest);
  std::string Set(std::string_view rest);
  std::unique_ptr<MemorySource> OpenOrDrop();
  std::string Matches() const;

  MemorySourceOpener open_;
  ScanStack stack_;
  std::function<std::unique_ptr<SnapshotStore>()> newSnapshot_;
  ValueKind kind_ = ValueKind::Int32;
  bool caseSensitive_ = true;
  bool aligned_ = true;
};

// The text of a value as `list` prints it: integers in decimal, floats in
// the shortest form that reads back the same, text with control characters
// as '.', byte arrays as upper-case hex pairs.
std::string ValueText(ValueKind kind, const uint8_t* bytes, size_t width);
// The number of values a snapshot set holds: every aligned place in its ranges.
uint64_t SnapshotValueCount(const ResultSet& set);

}  // namespace ts::scan
