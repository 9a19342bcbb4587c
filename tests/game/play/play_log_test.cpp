/*
 * Checks PlayLog in two ways. LogJudgement counts each judgement in the measure of 16 positions
 * that holds it, with one measure per 16 positions up to stage::MaxPosition. LogLaneKeys records
 * only key edges and their times until a bound is passed, after which the whole key record is
 * dropped.
 */
#include "game/play/play_log.h"

#include <gtest/gtest.h>

#include "game/play/play_state.h"

namespace {

// Positions 0 and 15 share measure 0 and 16 starts measure 1; the fields read GREAT, GOOD, OK,
// miss. Positions −1 and PositionSlots are counted in no measure.
TEST(PlayLog, JudgementsCountInTheirMeasureAndPositionsOutsideTheChartNowhere) {
    PlayLog log;
    LogJudgement(log, 0, Judgement::Great);
    LogJudgement(log, 15, Judgement::Miss);
    LogJudgement(log, 16, Judgement::Good);
    LogJudgement(log, stage::MaxPosition, Judgement::Ok);
    LogJudgement(log, -1, Judgement::Great);
    LogJudgement(log, stage::PositionSlots, Judgement::Great);
    ASSERT_EQ(log.measures.size(), static_cast<std::size_t>(stage::MaxPosition / 16 + 1));
    EXPECT_EQ(log.measures[0], (MeasureJudgements{1, 0, 0, 1}));
    EXPECT_EQ(log.measures[1], (MeasureJudgements{0, 1, 0, 0}));
    EXPECT_EQ(log.measures.back(), (MeasureJudgements{0, 0, 1, 0}));
}

TEST(PlayLog, KeyChangesAreKeptUntilTheBoundAndThenNoneAtAll) {
    PlayLog log;
    std::array<bool, stage::LaneCount> keys{};
    keys[2] = true;
    LogLaneKeys(log, keys, 100);
    LogLaneKeys(log, keys, 101);  // held: no change
    keys[2] = false;
    keys[4] = true;
    LogLaneKeys(log, keys, 150);
    ASSERT_EQ(log.keyChanges.size(), 3u);
    // Key index 2 is logged as lane 3, counted from 1. At 150 the release of lane 3 is logged
    // before the press of lane 5.
    EXPECT_EQ(log.keyChanges[0].lane, 3);
    EXPECT_EQ(log.keyChanges[0].edge, KeyChange::Edge::Down);
    EXPECT_EQ(log.keyChanges[1].lane, 3);
    EXPECT_EQ(log.keyChanges[1].edge, KeyChange::Edge::Up);
    EXPECT_EQ(log.keyChanges[1].ms, 150u);
    EXPECT_EQ(log.keyChanges[2].lane, 5);

    // Toggles key 0 every millisecond until the log leaves Complete. The list never grows past
    // MaxLoggedKeyChanges, and once over the bound it is emptied and stays empty.
    for (std::uint32_t ms = 200; log.keys == PlayLog::Keys::Complete; ++ms) {
        keys[0] = !keys[0];
        LogLaneKeys(log, keys, ms);
        ASSERT_LE(log.keyChanges.size(), MaxLoggedKeyChanges);
    }
    EXPECT_TRUE(log.keyChanges.empty());
    keys[0] = !keys[0];
    LogLaneKeys(log, keys, 99999);
    EXPECT_TRUE(log.keyChanges.empty()) << "a part of the presses would replay as another play";
}

}  // namespace
