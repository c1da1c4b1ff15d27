#pragma once
#include <cstdint>

namespace ts {

// Address width of an edition. The 32-bit rules (8 hex digits, arithmetic
// modulo 2^32, FFFFFFFF as the top of the address space) apply at 64 bits as
// 16 digits, modulo 2^64. Portable code takes the width as a parameter.
struct AddressWidth {
  unsigned bits;
  unsigned digits;  // hex digits of an address
  uint64_t mask;    // largest address

  constexpr uint64_t Wrap(uint64_t v) const { return v & mask; }
};

inline constexpr AddressWidth kAddress32{32, 8, 0xFFFFFFFFull};
inline constexpr AddressWidth kAddress64{64, 16, 0xFFFFFFFFFFFFFFFFull};

// The width of the program being built (the host build uses its own).
inline constexpr AddressWidth kEditionAddress = sizeof(void*) == 8 ? kAddress64 : kAddress32;

// Process and thread identifiers, window handles and message numbers are
// 8 digits in both editions.
inline constexpr unsigned kIdDigits = 8;

}  // namespace ts
