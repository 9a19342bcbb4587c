/*
 * Sums each measure's judgement counts over the recent plays, picks at most the two measures with
 * the most misses, and turns them into a practice span or a printed table. FindWeakSpots builds
 * the WeakSpots that WeakSection and FormatWeakSpots only read. Both of those rely on weakest
 * holding valid indexes into measures, with the most missed first.
 */
#include "game/records/weak_spots.h"

#include <algorithm>
#include <cstdio>

namespace records {

WeakSpots FindWeakSpots(const RecentMeasures& recent) {
    WeakSpots spots;
    spots.plays = recent.size();
    for (const std::vector<MeasureCounts>& play : recent) {
        // Plays can differ in length: the sums grow to the longest play, and a shorter play adds
        // only to its own leading measures.
        if (spots.measures.size() < play.size()) {
            spots.measures.resize(play.size());
        }
        for (std::size_t m = 0; m < play.size(); ++m) {
            spots.measures[m].great += play[m].great;
            spots.measures[m].good += play[m].good;
            spots.measures[m].ok += play[m].ok;
            spots.measures[m].miss += play[m].miss;
        }
    }
    // The two most missed in one pass; of equals the earlier stays first.
    std::optional<std::size_t> first;
    std::optional<std::size_t> second;
    for (std::size_t m = 0; m < spots.measures.size(); ++m) {
        const std::int64_t misses = spots.measures[m].miss;
        // Measures without a miss are never weakest, so weakest stays empty when nothing was
        // missed.
        if (misses <= 0) {
            continue;
        }
        // Strict comparisons keep ties in measure order: misses 2, 5, 5, 1 give first 1 and second
        // 2, not 2 and 1.
        if (!first || misses > spots.measures[*first].miss) {
            second = first;
            first = m;
        } else if (!second || misses > spots.measures[*second].miss) {
            second = m;
        }
    }
    if (first) {
        spots.weakest =
            second ? std::vector<std::size_t>{*first, *second} : std::vector<std::size_t>{*first};
    }
    return spots;
}

std::optional<MeasureSpan> WeakSection(const WeakSpots& spots) {
    if (spots.weakest.empty()) {
        return std::nullopt;
    }
    const std::size_t first = spots.weakest[0];
    if (spots.weakest.size() < 2) {
        return MeasureSpan{first, first};
    }
    const std::size_t second = spots.weakest[1];
    const std::size_t low = std::min(first, second);
    const std::size_t high = std::max(first, second);
    // Example: weakest 7 and 4 give the span 4..7, since they are 3 apart; 9 and 2 are 7 apart, so
    // only measure 9, the most missed, is practised.
    if (high - low < MaxWeakSectionMeasures) {
        return MeasureSpan{low, high};
    }
    return MeasureSpan{first, first};
}

std::string FormatWeakSpots(const WeakSpots& spots) {
    std::string text = "last " + std::to_string(spots.plays) +
                       (spots.plays == 1 ? " play\n" : " plays\n") +
                       "MEASURE  GREAT   GOOD     OK   MISS\n";
    char line[96];
    for (std::size_t m = 0; m < spots.measures.size(); ++m) {
        const MeasureCounts& c = spots.measures[m];
        std::snprintf(line, sizeof line, "%7zu  %5lld  %5lld  %5lld  %5lld\n", m + 1,
                      static_cast<long long>(c.great), static_cast<long long>(c.good),
                      static_cast<long long>(c.ok), static_cast<long long>(c.miss));
        text += line;
    }
    if (spots.weakest.empty()) {
        return text + "weakest: none (no miss)\n";
    }
    text += "weakest:";
    for (const std::size_t m : spots.weakest) {
        text += " measure " + std::to_string(m + 1) + " (" +
                std::to_string(spots.measures[m].miss) + " misses)";
    }
    return text + "\n";
}

}  // namespace records
