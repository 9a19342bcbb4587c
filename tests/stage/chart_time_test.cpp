// The time of a position from position 0 with BPM changes, counted as the play's clock counts
// it.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "stage/chart_time.h"

namespace {

struct TimeCase {
    const char* name;
    std::vector<stage::BpmChange> changes;
    int position;
    std::optional<std::int64_t> ms;
};

TEST(PositionTimeTest, AsThePlayCountsIt) {
    const TimeCase cases[] = {
        {"position 0", {{0, 140}}, 0, 0},
        // 150 BPM: 100 ms a step, no hundredths.
        {"150 BPM", {{0, 150}}, 16, 1600},
        // 140 BPM: 107.14 ms, the first 14 of every 100 steps one millisecond longer.
        {"140 BPM, first steps", {{0, 140}}, 10, 1080},
        {"140 BPM, a whole cycle", {{0, 140}}, 100, 10714},
        {"140 BPM, into the next cycle", {{0, 140}}, 120, 10714 + 14 * 108 + 6 * 107},
        {"a change at 4", {{0, 140}, {4, 150}}, 8, 4 * 108 + 4 * 100},
        // The phase runs on through a change: 130 BPM is 115.38 ms, and steps 10 to 37 of the
        // cycle are the longer ones.
        {"the phase goes on", {{0, 140}, {10, 130}}, 40, 10 * 108 + 28 * 116 + 2 * 115},
        {"a change to 0 is passed over", {{0, 150}, {2, 0}, {4, 300}}, 6, 4 * 100 + 2 * 50},
        // Changes are taken in list order only: one listed out of order is never reached.
        {"out of order", {{0, 150}, {8, 300}, {4, 75}}, 10, 8 * 100 + 2 * 50},
        {"the first change counts from 0 wherever it stands", {{5, 300}}, 2, 100},
        {"the last slot", {{0, 15000}}, stage::MaxPosition, 2000},
        {"1 BPM", {{0, 1}}, stage::MaxPosition, 2000LL * 15000},
        {"no change", {}, 3, std::nullopt},
        {"a first BPM of 0", {{0, 0}, {2, 150}}, 3, std::nullopt},
        {"before position 0", {{0, 150}}, -1, std::nullopt},
        {"beyond the last slot", {{0, 150}}, stage::MaxPosition + 1, std::nullopt},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(stage::PositionTimeMs(c.changes, c.position), c.ms) << c.name;
    }
}

}  // namespace
