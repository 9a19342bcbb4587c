// The weak spots of a chart: its measures' judgements summed over the player's latest plays
// (RecordBook::RecentMeasuresOf), the measures with the most misses, and the section a practice
// loop of them takes. Shown by the result screen, printed by `tovar_orb --records --weak`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/records/record_book.h"

namespace records {

struct WeakSpots {
    std::size_t plays = 0;                // how many plays were summed
    std::vector<MeasureCounts> measures;  // measure m: positions 16m..16m+15, summed
    // At most two measures with misses, the most missed first (the earlier of equals).
    std::vector<std::size_t> weakest;
};

WeakSpots FindWeakSpots(const RecentMeasures& recent);

// The practice section of the weak spots, in measures counted from 0: the weakest measure, and
// up to the second weakest when it lies within MaxWeakSectionMeasures of it. None without a miss.
inline constexpr std::size_t MaxWeakSectionMeasures = 4;
struct MeasureSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool operator==(const MeasureSpan&) const = default;
};
std::optional<MeasureSpan> WeakSection(const WeakSpots& spots);

// "last 10 plays", then one line per measure (counted from 1, as players count them) with its
// GREAT, GOOD, OK and MISS sums, then the weakest measures or that none was missed.
std::string FormatWeakSpots(const WeakSpots& spots);

}  // namespace records
