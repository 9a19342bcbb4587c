#include "game/play/scroll_speed.h"

#include <algorithm>

std::int32_t ScrollInUse(std::int32_t scrollMs) {
    if (scrollMs == MeasureScroll) {
        return MeasureScroll;
    }
    return std::clamp(scrollMs, MinScrollMs, MaxScrollMs);
}

std::int32_t StepScroll(std::int32_t scrollMs, ScrollStep step, std::int32_t measureMs) {
    const std::int32_t from = ScrollInUse(scrollMs) == MeasureScroll
                                  ? std::clamp(measureMs, MinScrollMs, MaxScrollMs)
                                  : ScrollInUse(scrollMs);
    // Onto the grid first: a value from the file between two steps moves to the nearer side.
    const std::int32_t below = from / ScrollStepMs * ScrollStepMs;
    const std::int32_t next = step == ScrollStep::Longer
                                  ? below + ScrollStepMs
                                  : (below == from ? from - ScrollStepMs : below);
    return std::clamp(next, MinScrollMs, MaxScrollMs);
}

std::string ScrollText(std::int32_t scrollMs) {
    const std::int32_t inUse = ScrollInUse(scrollMs);
    if (inUse == MeasureScroll) {
        return "1 MEAS";
    }
    // Tenths of a second: the steps' grain, and short enough for the select screen's corner.
    return std::to_string(inUse / 1000) + "." + std::to_string(inUse % 1000 / 100) + "s";
}
