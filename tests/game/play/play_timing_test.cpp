#include "game/play/play_timing.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

PlayClock StartedAt(std::int32_t bpm) {
    PlayClock clock;
    clock.schedule.phase = 0;
    EXPECT_EQ(ApplyBpm(clock, bpm), BpmOutcome::Applied);
    return clock;
}

// A chart's change list: positions and BPMs side by side, the entries after them {0, 0}.
std::array<stage::BpmChange, stage::MaxBpmChanges> ChangeList(
    const std::vector<std::int16_t>& pos, const std::vector<std::int16_t>& bpm) {
    std::array<stage::BpmChange, stage::MaxBpmChanges> changes{};
    for (std::size_t k = 0; k < pos.size() && k < bpm.size(); ++k) {
        changes[k] = stage::BpmChange{pos[k], bpm[k]};
    }
    return changes;
}

struct BpmCase {
    std::int32_t bpm;
    std::int32_t stepWhole;
    std::int16_t stepHundredths;
    std::int32_t firstStep;
    std::int16_t greatWindow;
};

TEST(ApplyBpm, StepAndGreatWindowAtTheStart) {
    const BpmCase cases[] = {
        {120, 125, 0, 125, 70},   // 125 × 0.56 = 70
        {100, 150, 0, 150, 75},   // 84 capped at 75
        {180, 83, 33, 84, 47},    // 84 × 0.56 = 47.04
        {134, 111, 94, 112, 63},  // 112 × 0.56 = 62.72
        {1, 15000, 0, 15000, 75},
        {32767, 0, 45, 1, 1},  // steps of 0 or 1 ms, no division by zero anywhere
    };
    for (const BpmCase& c : cases) {
        SCOPED_TRACE(c.bpm);
        const PlayClock clock = StartedAt(c.bpm);
        EXPECT_EQ(clock.schedule.bpm, c.bpm);
        EXPECT_EQ(clock.schedule.split.whole, c.stepWhole);
        EXPECT_EQ(clock.schedule.split.hundredths, c.stepHundredths);
        EXPECT_EQ(clock.stepLength, c.firstStep);
        EXPECT_EQ(clock.greatWindow, c.greatWindow);
    }
}

TEST(ApplyBpm, ZeroOrNegativeIsRefusedAndTheClockKeepsItsBpm) {
    PlayClock clock = StartedAt(134);
    const PlayClock before = clock;
    for (const std::int32_t bpm : {0, -1, -120}) {
        EXPECT_EQ(ApplyBpm(clock, bpm), BpmOutcome::Refused);
        EXPECT_EQ(clock.schedule.bpm, before.schedule.bpm);
        EXPECT_EQ(clock.stepLength, before.stepLength);
        EXPECT_EQ(clock.schedule.split.whole, before.schedule.split.whole);
        EXPECT_EQ(clock.schedule.split.hundredths, before.schedule.split.hundredths);
        EXPECT_EQ(clock.greatWindow, before.greatWindow);
    }
}

TEST(ApplyBpm, KeepsThePhaseAndTakesTheLengthFromIt) {
    PlayClock clock = StartedAt(120);
    clock.schedule.phase = 40;
    ApplyBpm(clock, 180);  // 33 hundredths: phase 40 is a short step
    EXPECT_EQ(clock.schedule.phase, 40);
    EXPECT_EQ(clock.stepLength, 83);
    EXPECT_EQ(clock.greatWindow, 46);  // 83 × 0.56 = 46.48
}

TEST(AdvancePosition, At180Bpm33OfEvery100StepsLast84Ms) {
    PlayClock clock = StartedAt(180);
    clock.stepStart = 5000;
    std::vector<std::int32_t> lengths;
    for (int i = 0; i < 300; ++i) {
        lengths.push_back(clock.stepLength);
        AdvancePosition(clock);
    }
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        int longSteps = 0;
        for (int i = 0; i < 100; ++i) {
            const std::int32_t length = lengths[cycle * 100 + i];
            ASSERT_TRUE(length == 83 || length == 84);
            // The extra milliseconds go to the start of each cycle of 100.
            EXPECT_EQ(length == 84, i < 33) << "step " << i;
            longSteps += length == 84;
        }
        EXPECT_EQ(longSteps, 33);
    }
    EXPECT_EQ(clock.position, 300);
    EXPECT_EQ(clock.stepStart, 5000u + 3 * 8333u);  // exact to the hundredth over each cycle
}

TEST(AdvancePosition, WholeStepsLeaveThePhaseAlone) {
    PlayClock clock = StartedAt(120);
    clock.schedule.phase = 17;
    for (int i = 0; i < 8; ++i) {
        AdvancePosition(clock);
        EXPECT_EQ(clock.stepLength, 125);
    }
    EXPECT_EQ(clock.schedule.phase, 17);
    EXPECT_EQ(clock.stepStart, 1000u);
}

TEST(AdvancePosition, StepStartWrapsWithTheCounter) {
    PlayClock clock = StartedAt(120);
    clock.stepStart = 0xFFFFFFC0u;  // 64 ms before the 32-bit counter wraps
    AdvancePosition(clock);
    EXPECT_EQ(clock.stepStart, 61u);
    EXPECT_EQ(TicksSince(70u, clock.stepStart), 9);
    EXPECT_EQ(TicksSince(10u, 0xFFFFFFF0u), 26);
}

// Runs the schedule from position 0 to last, applying due changes after each advance the way
// the play loop does, and returns each position's BPM and step length.
struct Step {
    std::int32_t bpm;
    std::int32_t length;
};
std::vector<Step> RunSchedule(const std::vector<std::int16_t>& pos,
                              const std::vector<std::int16_t>& bpm, int last) {
    const auto changes = ChangeList(pos, bpm);
    PlayClock clock = StartedAt(changes[0].bpm);
    clock.schedule.nextChange = 1;
    std::vector<Step> steps{{clock.schedule.bpm, clock.stepLength}};
    while (clock.position < last) {
        AdvancePosition(clock);
        ApplyDueBpmChange(clock, changes);
        steps.push_back({clock.schedule.bpm, clock.stepLength});
    }
    return steps;
}

TEST(ApplyDueBpmChange, AChangeAppliesToTheStepOfThePositionItNames) {
    const auto steps = RunSchedule({0, 200}, {120, 100}, 201);
    EXPECT_EQ(steps[199].bpm, 120);
    EXPECT_EQ(steps[199].length, 125);
    EXPECT_EQ(steps[200].bpm, 100);
    EXPECT_EQ(steps[200].length, 150);
    EXPECT_EQ(steps[201].length, 150);
}

TEST(ApplyDueBpmChange, TheGreatWindowFollowsTheNewStep) {
    const auto changes = ChangeList({0, 200}, {120, 180});
    PlayClock clock = StartedAt(120);
    while (clock.position < 200) {
        AdvancePosition(clock);
        ApplyDueBpmChange(clock, changes);
    }
    EXPECT_EQ(clock.stepLength, 84);  // the phase is 0 after whole steps
    EXPECT_EQ(clock.greatWindow, 47);
    EXPECT_EQ(clock.schedule.nextChange, 2);
}

TEST(ApplyDueBpmChange, APositionNotAboveThePreviousOneStopsTheList) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> pos;
    };
    const Case cases[] = {
        {"repeated", {0, 10, 10, 30}},
        {"earlier", {0, 10, 5, 30}},
        {"zero", {0, 10, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = RunSchedule(c.pos, {120, 150, 200, 100}, 60);
        EXPECT_EQ(steps[9].bpm, 120);
        EXPECT_EQ(steps[10].bpm, 150);
        // Neither the offending entry nor the one after it is ever applied.
        for (int p = 11; p <= 60; ++p) {
            ASSERT_EQ(steps[p].bpm, 150) << "position " << p;
        }
    }
}

TEST(ApplyDueBpmChange, AChangeToZeroOrLessIsPassedOverAndTheListGoesOn) {
    const auto steps = RunSchedule({0, 10, 20, 30}, {120, 0, -60, 150}, 40);
    for (int p = 0; p < 30; ++p) {
        ASSERT_EQ(steps[p].bpm, 120) << "position " << p;
        ASSERT_EQ(steps[p].length, 125) << "position " << p;
    }
    EXPECT_EQ(steps[30].bpm, 150);
    EXPECT_EQ(steps[30].length, 100);
}

TEST(ApplyDueBpmChange, TheZeroEntriesAfterTheListNeverMatch) {
    const auto steps = RunSchedule({0}, {120}, 2000);
    EXPECT_EQ(steps.back().bpm, 120);
    EXPECT_EQ(steps.back().length, 125);
}

}  // namespace

namespace {

// The time of a position, in ms from position 0, with the BPM changes of the chart: worked out
// by hand from the step lengths (125 ms at 120 BPM; 84 ms for phases 0..32 and 83 ms after at
// 180 BPM; 112 ms for phases 0..93 at 134 BPM).
TEST(ClockAtPosition, TheTimeOfAPositionFollowsTheBpmChanges) {
    struct Case {
        std::vector<std::int16_t> changePos;
        std::vector<std::int16_t> changeBpm;
        int position;
        std::int32_t ms;
        std::int32_t bpm;
    };
    const Case cases[] = {
        {{0}, {120}, 0, 0, 120},
        {{0}, {120}, 8, 1000, 120},
        {{0}, {180}, 3, 252, 180},
        {{0}, {180}, 34, 33 * 84 + 83, 180},  // phase 33 is the first step of 83 ms
        {{0, 4}, {120, 180}, 4, 500, 180},
        {{0, 4}, {120, 180}, 6, 500 + 84 + 84, 180},
        {{0, 4, 6}, {120, 180, 134}, 9, 500 + 168 + 3 * 112, 134},
        // A change at a position not after the one before is never applied, nor any after it.
        {{0, 4, 4, 6}, {120, 180, 100, 134}, 8, 500 + 4 * 84, 180},
        {{0, 4}, {120, 0}, 6, 750, 120},  // a BPM of 0 is passed over
        // A position past the last one counts as the last.
        {{0}, {120}, 5000, 2000 * 125, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const auto changes = ChangeList(c.changePos, c.changeBpm);
        PlayClock start = StartedAt(changes[0].bpm);
        start.stepStart = 5000;
        const PlayClock clock = ClockAtPosition(start, c.position, changes);
        EXPECT_EQ(clock.position, std::min(c.position, 2000));
        EXPECT_EQ(TicksSince(clock.stepStart, start.stepStart), c.ms);
        EXPECT_EQ(clock.schedule.bpm, c.bpm);
    }
}

}  // namespace

namespace {

TEST(TimingCentre, TheGreatWindowAtABpmIsTheClocksAndItsMiddleIsCentred) {
    EXPECT_EQ(GreatWindowAtBpm(120), 70);  // 56 % of a 125 ms step
    EXPECT_EQ(GreatWindowAtBpm(60), 75);   // at most 75
    EXPECT_EQ(GreatWindowAtBpm(0), 0);
    EXPECT_EQ(GreatWindowAtBpm(-5), 0);
    struct Case {
        std::int32_t median;
        TimingPlace place;
    };
    // A 70 ms window: centred from 17.5 ms to before 52.5 ms.
    for (const Case& c :
         {Case{-200, TimingPlace::Early}, Case{0, TimingPlace::Early}, Case{17, TimingPlace::Early},
          Case{18, TimingPlace::Centred}, Case{35, TimingPlace::Centred},
          Case{52, TimingPlace::Centred}, Case{53, TimingPlace::Late},
          Case{2000000000, TimingPlace::Late}, Case{-2000000000, TimingPlace::Early}}) {
        EXPECT_EQ(PlaceInGreatWindow(c.median, 70), c.place) << c.median;
    }
}

TEST(TimingCentre, TheCentringOffsetMovesTheMedianToTheWindowsMiddle) {
    // On the beat with no offset: notes 35 ms earlier, so the presses fall 35 ms after them.
    EXPECT_EQ(CentringOffsetMs(0, 0, 70), -35);
    // 40 ms late with an offset of 10: presses now 40 after the notes; 5 more later.
    EXPECT_EQ(CentringOffsetMs(10, 40, 70), 15);
    EXPECT_EQ(CentringOffsetMs(0, 35, 70), 0);
    EXPECT_EQ(CentringOffsetMs(2000000000, 2000000000, 0),
              std::numeric_limits<std::int32_t>::max());
}

}  // namespace
