#pragma once
// The finish addresses the search dialog offers, and what it tells about
// each when "Information from address space:" is checked.
#include <span>
#include <string_view>

#include "base/address_width.h"

namespace ts {

enum class PresetIcon { Information, Warning };

struct FinishPreset {
  std::string_view item;     // the list item: an address of the width's digits
  std::string_view text;     // two lines separated by a carriage return
  std::string_view caption;  // "Information" or "Warning"
  PresetIcon icon;
};

// The four presets of a width, ascending: a quarter, a half, three quarters
// and the whole of the user address space (4 GB at 32 bits, the 128 TB user
// space at 64 bits).
std::span<const FinishPreset> FinishPresets(AddressWidth width);

// The preset the list selects when the dialog is made.
inline constexpr int kDefaultFinishPreset = 1;

}  // namespace ts
