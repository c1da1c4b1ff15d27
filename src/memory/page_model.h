#pragma once
// The memory viewer's page: the bytes as read and as edited, the Text column
// derived from the edited bytes, the cursor, and whether edits wait for
// Apply. The grid shows the model's texts and hands its edits to it; Apply
// writes the runs that differ from what was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/address_width.h"
#include "base/memory_source.h"
#include "memory/page_grid.h"

namespace ts {

class PageModel {
 public:
  // A page at `address` as read (an unreadable page is given as zeros);
  // earlier edits are gone.
  void Load(uint64_t address, std::string_view bytes);
  // Whether a page has been loaded.
  bool Shown() const { return shown_; }
  uint64_t Address() const { return address_; }
  size_t Size() const { return edited_.size(); }
  // Grid rows of bytes (16 a row), the header row not counted.
  int Rows() const { return static_cast<int>(edited_.size() / kGridBytesPerRow); }
  const std::string& ReadBytes() const { return read_; }
  const std::string& Bytes() const { return edited_; }

  // Texts of a grid row (1-based): its address, a byte cell (col 1 to 16),
  // the Text cell (one character a byte).
  std::string RowAddressText(int row, AddressWidth width) const;
  std::string ByteText(int col, int row) const;
  std::string RowText(int row) const;

  // The editor's text of a byte cell: one or two hex digits, or nothing (a
  // cleared cell is 00). Not hexadecimal: EConvertError naming "$" + text.
  void SetByteCell(int col, int row, std::string_view text);
  // Typed text over a whole row: the first 16 characters, padded with spaces.
  void SetRowText(int row, std::string_view text);

  // Edits wait for Apply from the first key taken into an editable cell
  // until they are applied or declined.
  bool HasEdits() const { return pending_; }
  void MarkEdited() { pending_ = true; }
  void DeclineEdits() { pending_ = false; }
  // The runs where the edited bytes differ from those read.
  std::vector<ByteRun> Changes() const { return ChangedRuns(read_, edited_); }

  // Writes the changed runs through `source`. On a refused run what was
  // written before it counts as read, the edits stay pending and `error` is
  // the source's text; false then.
  bool Apply(MemorySource& source, std::string& error);

  // The grid's current cell as the model last saw it (0, 0: none yet).
  int CursorCol() const { return cursorCol_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursor(int col, int row) {
    cursorCol_ = col;
    cursorRow_ = row;
  }

 private:
  size_t Offset(int col, int row) const;

  bool shown_ = false;
  bool pending_ = false;
  uint64_t address_ = 0;
  std::string read_;
  std::string edited_;
  int cursorCol_ = 0, cursorRow_ = 0;
};

}  // namespace ts
