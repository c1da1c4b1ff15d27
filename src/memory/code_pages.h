#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

// The five Cyrillic code pages, in the order the direction list names them.
enum class CodePage { kWin, kAlt, kIso, kKoi, kMac };
inline constexpr int kCodePageCount = 5;

// The codes, in one code page, of the 64 letters U+0410 to U+044F
// (upper-case A to YA, then lower-case a to ya).
using LetterTable = std::array<unsigned char, 64>;
const LetterTable& CodePageLetters(CodePage page);

// One recoding direction, from one code page to another.
struct CodingDirection {
  CodePage from;
  CodePage to;
  const char* name;  // "WIN --> ALT"
};
inline constexpr int kCodingDirectionCount = 20;
// The directions in list order (index 0 "WIN --> ALT" ... 19 "MAC --> WIN").
const std::array<CodingDirection, kCodingDirectionCount>& CodingDirections();

// Every byte converted by the direction on its own: a byte found in the
// source table (first match) becomes the target table's byte at that place;
// any other byte stays. The length does not change.
std::string RecodeText(std::string_view text, int direction);

// The chain of directions applied to the text view, oldest first, with the
// state of the controls that show it.
class RecodingChain {
 public:
  // A direction chosen (-1: none, nothing happens). With "Once again" the
  // chain restarts from the page's own bytes.
  void Choose(int direction, bool once_again);
  // Drops the last direction; nothing when the chain is empty.
  void Back();
  // Back to the page's own bytes.
  void Default();

  // The page's bytes with every direction of the chain applied in order.
  std::string Apply(std::string_view page) const;

  const std::vector<int>& Codings() const { return codings_; }
  bool BackEnabled() const { return !codings_.empty(); }
  std::string BackCaption() const;  // "Back" or "Back " + count
  int ShownDirection() const;       // the last direction, -1 when empty

 private:
  std::vector<int> codings_;
};

}  // namespace ts
