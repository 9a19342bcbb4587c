/*
 * Picks the song time where the select screen's preview begins: it counts the notes in each
 * measure and times the start of the densest one on the chart's BPM changes.
 */
#include "game/play/preview_point.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "stage/chart_time.h"

std::uint32_t PreviewStartMs(const ChartData& chart) {
    const int positions = std::clamp<int>(chart.positionCount, 0, stage::PositionSlots);
    int bestMeasure = -1;
    int bestCount = 0;
    for (int first = 0; first < positions; first += stage::PositionsPerMeasure) {
        int count = 0;
        for (int p = first; p < std::min(first + stage::PositionsPerMeasure, positions); ++p) {
            count += chart.lanes[static_cast<std::size_t>(p)] != 0 ? 1 : 0;
        }
        // The test is strictly greater, so a later measure with the same count never replaces an
        // earlier one.
        if (count > bestCount) {
            bestCount = count;
            bestMeasure = first / stage::PositionsPerMeasure;
        }
    }
    if (bestMeasure < 0) {
        return 0;
    }
    const auto ms =
        stage::PositionTimeMs(chart.bpmChanges, bestMeasure * stage::PositionsPerMeasure);
    // A time that cannot be scheduled, or is not positive, gives 0; a time beyond uint32's range
    // is capped.
    return ms && *ms > 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(
                               *ms, std::numeric_limits<std::uint32_t>::max()))
                         : 0;
}
