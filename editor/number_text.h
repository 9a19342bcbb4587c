// Which texts in the editor's boxes count as numbers, and their values; and how the editor writes
// positions and BPMs. Used by the boxes, the grid's rows and the messages of EditorSession.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qxe {

// A decimal with blanks around it: optional sign, digits with an optional point and fraction,
// optional exponent ("12", " -3.5 ", "1e3", ".5"). Nothing else is a number.
std::optional<double> ParseNumber(std::string_view text);

// The nearest integer, halves to the even neighbour (128.5 -> 128, 129.5 -> 130), when it fits a
// 16-bit signed value; nothing otherwise.
std::optional<std::int16_t> RoundToInt16(double value);

// A position as the rows and the messages write it: four digits at least ("0042").
std::string PositionText(int position);

// A BPM box's text: the BPM, or nothing where no change is set (0 and below).
std::string BpmText(std::int16_t bpm);

}  // namespace qxe
