#pragma once
// Finding a text in a text view's text, forward from a position.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/ansi_case.h"

namespace ts {

// The first position at or after `from` (0-based) where `what` occurs in
// `text`, both upper-cased by `upper` unless matchCase; npos when none (and
// for an empty `what`).
size_t FindTextFrom(std::string_view text, size_t from, std::string_view what, bool matchCase,
                    const UpperTable& upper = SystemUpper());

}  // namespace ts
