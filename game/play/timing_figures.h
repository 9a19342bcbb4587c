// Figures of a set of timing errors in milliseconds (press minus due time, early negative): the
// median, the mean and the spread. Used by the result screen, the calibration, the records and
// tovar-replay.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct TimingFigures {
    std::int32_t median = 0;  // of an even count, the mean of the two middle ones
    std::int32_t mean = 0;
    std::int32_t spread = 0;  // the standard deviation
};

// Each figure rounded to the nearest millisecond, halves away from zero. None for no errors.
std::optional<TimingFigures> FiguresOfErrors(std::span<const std::int32_t> errors);
