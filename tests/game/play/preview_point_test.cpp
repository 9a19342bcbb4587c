#include <gtest/gtest.h>

#include <initializer_list>

#include "game/play/preview_point.h"

namespace {

// 150 BPM: 100 ms a position, 1600 ms a measure.
ChartData ChartWithNotes(std::initializer_list<int> positions, int length = 200, int bpm = 150) {
    ChartData chart;
    chart.bpmChanges[0] = {0, static_cast<std::int16_t>(bpm)};
    chart.positionCount = static_cast<std::int16_t>(length);
    for (int p : positions) {
        chart.lanes[static_cast<std::size_t>(p)] = 1;
    }
    return chart;
}

TEST(PreviewStartMs, TheFirstOfTheDensestMeasures) {
    // Measure 0: 2 notes; measure 2: 4; measure 4: 4 (a tie: the first one wins).
    const ChartData chart = ChartWithNotes({0, 8, 32, 33, 34, 47, 64, 65, 66, 67});
    EXPECT_EQ(PreviewStartMs(chart), 3200u);
    // A later denser measure wins.
    EXPECT_EQ(PreviewStartMs(ChartWithNotes({0, 8, 32, 33, 34, 47, 64, 65, 66, 67, 68})), 6400u);
}

TEST(PreviewStartMs, FollowsTheBpmChanges) {
    ChartData chart = ChartWithNotes({0, 20, 21});
    chart.bpmChanges[1] = {4, 300};  // from position 4 on, 50 ms a position
    EXPECT_EQ(PreviewStartMs(chart), 400u + 12u * 50u);
}

TEST(PreviewStartMs, NothingToGoByStartsAtZero) {
    EXPECT_EQ(PreviewStartMs(ChartWithNotes({})), 0u);
    EXPECT_EQ(PreviewStartMs(ChartWithNotes({40}, 0)), 0u);       // notes beyond the chart's end
    EXPECT_EQ(PreviewStartMs(ChartWithNotes({40}, 200, 0)), 0u);  // no BPM to schedule by
}

TEST(PreviewStartMs, AHugeLengthReadsOnlyTheChart) {
    // The last position, in a measure of its own; the length beyond the chart is not read.
    EXPECT_EQ(PreviewStartMs(ChartWithNotes({2000}, 32767)), 200000u);
}

}  // namespace
