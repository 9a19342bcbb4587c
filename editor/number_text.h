// Which texts in the editor's boxes count as numbers, and their values.
// Used by the BPM boxes and the end position box of EditorSession.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qxe {

// A decimal with blanks around it: optional sign, digits with an optional point and fraction,
// optional exponent ("12", " -3.5 ", "1e3", ".5"). Nothing else is a number.
std::optional<double> ParseNumber(std::string_view text);

// The nearest integer, halves to the even neighbour (128.5 -> 128, 129.5 -> 130), when it fits a
// 16-bit signed value; nothing otherwise.
std::optional<std::int16_t> RoundToInt16(double value);

}  // namespace qxe
