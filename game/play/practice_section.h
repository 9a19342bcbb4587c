// A section of a chart that a practice play repeats until the player stops it: whole measures
// of stage::PositionsPerMeasure positions, counted from 0 as the chart's positions are.
#pragma once

#include <cstdint>

struct PracticeSection {
    std::int32_t firstMeasure = 0;
    std::int32_t lastMeasure = 0;  // inclusive; never before firstMeasure
};
