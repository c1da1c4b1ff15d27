#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ts {

// One row of the message catalogue: a window message's name and number.
struct MessageRow {
  const char* name;
  uint32_t id;
};

inline constexpr size_t kMessageCount = 217;

// The catalogue rows in their list order (not number order).
std::span<const MessageRow> MessageCatalogue();

// The "Message Id" column: the number as 8 upper-case hex digits.
std::string MessageIdText(uint32_t id);

// The first row from the top whose number is `id`; none when no row has it.
std::optional<size_t> SelectMessage(uint32_t id);

// The fields of the send-message dialog in HEX or DEC notation. A blank
// field (nothing but blanks and control characters) stays as it is.
bool IsBlankField(std::string_view text);
// DEC -> HEX: the decimal value as 8 hex digits, two's complement (-1 -> FFFFFFFF).
std::string DecFieldToHex(std::string_view text);
// HEX -> DEC: the hex value as a signed 32-bit decimal (FFFFFFFF -> -1).
std::string HexFieldToDec(std::string_view text);
// A field read in its notation as a signed 32-bit number.
int32_t ReadMessageField(std::string_view text, bool hex);
// The catalogue's chosen "Message Id" text in the dialog's notation.
std::string MessageIdToField(std::string_view id_text, bool hex);

// The character a DEC field keeps for a typed one: digits and Backspace (8)
// pass, "-" only into an empty field; anything else gives 0 (dropped).
char DecKeyFilter(std::string_view fieldText, char key);

// "Field <" + caption + "> is empty."
std::string EmptyFieldText(std::string_view caption);

}  // namespace ts
