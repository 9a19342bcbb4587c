/*
 * Drives the judging step of a play with hand-built states. PlayAt fixes the clock at 120 BPM with
 * a known step start. A note is placed by writing its lane number into a position's cell. Press
 * sets the pressed lane and runs one JudgeTurn at a chosen time into the step, and each test then
 * reads the cleared cells, the tally (counts, combo, score, gauge) and the flash that turn left.
 * PollLaneKeys is checked for how key states become the single pressed lane that JudgeTurn reads,
 * and FailIfGaugeEmpty for when an empty gauge ends a running play.
 */
#include "game/play/judgement.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/play/play_timing.h"

namespace {

// Start of the current step in every test; note times are offsets from it, so a note one position
// ahead lies at StepStart + 125 and one behind at StepStart − 125.
constexpr Tick StepStart = 10000;

// A play at 120 BPM (125 ms steps, GREAT window 70 ms) standing at position p.
PlayState PlayAt(int p) {
    PlayState play;
    ApplyBpm(play.clock, 120);
    play.clock.position = static_cast<std::int16_t>(p);
    play.clock.stepStart = StepStart;
    return play;
}

// Lanes count from 1 here and 0 means no press, so a lane of 0 runs a turn in which these tests
// see only misses judged. The press time is always StepStart plus elapsed, even after the clock
// has moved on.
void Press(PlayState& play, PlayMode mode, int lane, std::int32_t elapsed) {
    play.input.pressedLane = static_cast<std::int16_t>(lane);
    JudgeTurn(play, mode, StepStart + static_cast<Tick>(elapsed));
}

// Where a note lies from the current position, how long into the current step the press comes.
struct BoundCase {
    const char* name;
    // Position of the note relative to the play's position 10: 1 is the next step, −1 the
    // previous.
    int noteOffset;
    // Milliseconds from StepStart to the press, 0 to 124 within the step.
    std::int32_t elapsed;
    std::optional<Judgement> flash;  // none when nothing is judged
};

// The note lies at StepStart + 125 × noteOffset, so t = elapsed − 125 × noteOffset. "W before" is
// 55 − 125 = −70 and gives OK, while −69 is still GOOD. Late presses are GREAT below 70 and GOOD
// after; early ones are GOOD within 70 and OK beyond; a note one position behind is OK across the
// whole step.
TEST(JudgeTurn, TimingBounds) {
    // t = press - note's time; W = 70. The bound W belongs to the worse judgement on both sides.
    const BoundCase cases[] = {
        {"on time", 0, 0, Judgement::Great},
        {"W - 1 after", 0, 69, Judgement::Great},
        {"W after", 0, 70, Judgement::Good},
        {"end of the note's step", 0, 124, Judgement::Good},
        {"W - 1 before", 1, 125 - 69, Judgement::Good},
        {"W before", 1, 125 - 70, Judgement::Ok},
        {"start of the step before", 1, 0, Judgement::Ok},
        {"the step after, early in it", -1, 0, Judgement::Ok},
        {"the step after, late in it", -1, 124, Judgement::Ok},
        {"two positions ahead", 2, 124, std::nullopt},
        {"two positions behind", -2, 0, std::nullopt},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState play = PlayAt(10);
        // Writing lane number 2 into the cell puts a note for that lane at the position.
        play.lanes.cells[10 + c.noteOffset] = 2;
        Press(play, PlayMode::Normal, 2, c.elapsed);
        EXPECT_EQ(play.flash.flashJudgement, c.flash);
        const bool judged = c.flash.has_value();
        // A judged note's cell is cleared to 0, and an unjudged one keeps its lane number.
        EXPECT_EQ(play.lanes.At(10 + c.noteOffset), judged ? 0 : 2);
        EXPECT_EQ(play.tally.greatCount + play.tally.goodCount + play.tally.okCount, judged);
        if (judged) {
            // The flash lane counts from 0, one below the pressed lane 2.
            EXPECT_EQ(play.flash.flashLane, 1);
            EXPECT_EQ(play.flash.flashTick, StepStart + static_cast<Tick>(c.elapsed));
        } else {
            // With nothing judged, the flash lane is −1 and the score and the starting gauge of 24
            // are untouched.
            EXPECT_EQ(play.flash.flashLane, -1);
            EXPECT_EQ(play.tally.rawScore, 0);
            EXPECT_EQ(play.tally.gauge, 24);
        }
    }
}

// Three notes on lane 3 around position 10. At 100 ms the current one is GOOD (t = 100). At 110 ms
// the previous note is t = 235, an OK, and the next is t = −15, a GOOD, yet the previous one is
// taken even though it judges worse.
TEST(JudgeTurn, TheCurrentPositionWinsThenThePreviousThenTheNext) {
    PlayState play = PlayAt(10);
    play.lanes.cells[9] = 3;
    play.lanes.cells[10] = 3;
    play.lanes.cells[11] = 3;
    Press(play, PlayMode::Normal, 3, 100);
    EXPECT_EQ(play.flash.flashJudgement, Judgement::Good);
    EXPECT_EQ(play.lanes.At(10), 0);
    Press(play, PlayMode::Normal, 3, 110);  // previous and next both wait: the previous is taken
    EXPECT_EQ(play.flash.flashJudgement, Judgement::Ok);
    EXPECT_EQ(play.lanes.At(9), 0);
    EXPECT_EQ(play.lanes.At(11), 3);
    EXPECT_EQ(play.tally.okCount, 1);
}

// Pressed lane 5 has no note near position 10, so the turn changes neither the cell nor the combo,
// score or flash.
TEST(JudgeTurn, APressOnAnotherLaneJudgesNothing) {
    PlayState play = PlayAt(10);
    play.lanes.cells[10] = 1;
    play.tally.combo = 12;
    Press(play, PlayMode::Normal, 5, 0);
    EXPECT_EQ(play.lanes.At(10), 1);
    EXPECT_EQ(play.tally.combo, 12);
    EXPECT_EQ(play.tally.rawScore, 0);
    EXPECT_FALSE(play.flash.flashJudgement.has_value());
}

// The expected scores fit a base of 200 for GREAT and 100 for GOOD, plus a bonus of 100 or 50 for
// each full ten of the combo before the press, capped at ten tens. Combo 99 gives 200 + 900 =
// 1100, and combo 150 gives 1200 for GREAT and 100 + 500 = 600 for GOOD. GREAT raises the combo
// and max combo by one, while GOOD leaves both as they were.
TEST(JudgeTurn, ComboBonus) {
    struct Case {
        std::int32_t combo;
        std::int32_t elapsed;  // 0: GREAT, 100: GOOD
        std::int32_t score;
        std::int32_t comboAfter;
    };
    const Case cases[] = {
        {0, 0, 200, 1},     {9, 0, 200, 10},     {10, 0, 300, 11},
        {99, 0, 1100, 100}, {100, 0, 1200, 101}, {150, 0, 1200, 151},
        {9, 100, 100, 9},   {10, 100, 150, 10},  {150, 100, 600, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << c.combo << " elapsed " << c.elapsed);
        PlayState play = PlayAt(10);
        play.lanes.cells[10] = 4;
        play.tally.combo = c.combo;
        play.tally.maxCombo = c.combo;
        Press(play, PlayMode::Normal, 4, c.elapsed);
        EXPECT_EQ(play.tally.rawScore, c.score);
        EXPECT_EQ(play.tally.shownScore, c.score);
        EXPECT_EQ(play.tally.combo, c.comboAfter);
        EXPECT_EQ(play.tally.maxCombo, c.comboAfter);
    }
}

// The bonus reads the combo before the press. The first GREAT at combo 9 adds 200 and lifts the
// combo to 10, so the second earns 300, making 500 in all.
TEST(JudgeTurn, ComboNineThenTwoGreats) {
    PlayState play = PlayAt(10);
    play.tally.combo = 9;
    play.lanes.cells[10] = 1;
    play.lanes.cells[11] = 2;
    Press(play, PlayMode::Normal, 1, 10);
    EXPECT_EQ(play.tally.rawScore, 200);
    // Moves to position 11, where the second note lies.
    AdvancePosition(play.clock);
    Press(play, PlayMode::Normal, 2, 10);
    EXPECT_EQ(play.tally.rawScore, 500);
    EXPECT_EQ(play.tally.combo, 11);
}

// Each GOOD at t = 100 counts toward a gauge point. The GREAT, OK and miss after the third GOOD
// leave that count alone.
TEST(JudgeTurn, EveryFifthGoodAddsAGaugePoint) {
    PlayState play = PlayAt(10);
    std::vector<std::int16_t> gauges;
    // GOODs with a GREAT, an OK and a miss between them: only GOODs count toward the point.
    for (int i = 0; i < 10; ++i) {
        play.lanes.cells[10] = 1;
        Press(play, PlayMode::Normal, 1, 100);
        gauges.push_back(play.tally.gauge);
        if (i == 2) {
            play.lanes.cells[10] = 2;
            Press(play, PlayMode::Normal, 2, 0);  // GREAT: +1
            play.lanes.cells[9] = 3;
            Press(play, PlayMode::Normal, 3, 0);  // OK
            play.lanes.cells[7] = 4;
            Press(play, PlayMode::Normal, 0, 0);  // miss: -8
        }
    }
    // The first three GOODs leave the gauge at 24. The GREAT lifts it to 25, the OK leaves it at
    // 25, and the miss of cell 7, three behind, drops it to 17. The fourth GOOD stays at 17, the
    // fifth adds one to 18, and the tenth adds one to 19.
    const std::vector<std::int16_t> expected{24, 24, 24, 17, 18, 18, 18, 18, 18, 19};
    EXPECT_EQ(gauges, expected);
    EXPECT_EQ(play.tally.goodCount, 10);
    // The count toward the next point restarts after every fifth GOOD, so ten GOODs leave it at 0.
    EXPECT_EQ(play.tally.goodsTowardGauge, 0);
}

// Each turn at positions 3, 4 and 5 misses the note three behind and takes 8 from the gauge: 24,
// 16, 8, 0.
TEST(JudgeTurn, MissesEmptyTheGaugeAndBreakTheCombo) {
    PlayState play = PlayAt(3);
    play.tally.combo = 7;
    play.tally.maxCombo = 7;
    play.lanes.cells[0] = 1;
    play.lanes.cells[1] = 2;
    play.lanes.cells[2] = 3;
    std::vector<std::int16_t> gauges;
    for (int p = 3; p <= 5; ++p) {
        play.clock.position = static_cast<std::int16_t>(p);
        Press(play, PlayMode::Normal, 0, 0);
        gauges.push_back(play.tally.gauge);
        EXPECT_EQ(play.lanes.At(p - 3), 0);
        EXPECT_EQ(play.tally.combo, 0);
    }
    EXPECT_EQ(gauges, (std::vector<std::int16_t>{16, 8, 0}));
    // A miss zeroes the combo but keeps the best combo reached.
    EXPECT_EQ(play.tally.maxCombo, 7);

    // 5 − 8 would go below zero, so the gauge stops at 0.
    PlayState low = PlayAt(3);
    low.tally.gauge = 5;
    low.lanes.cells[0] = 1;
    Press(low, PlayMode::Normal, 0, 0);
    EXPECT_EQ(low.tally.gauge, 0);
}

TEST(JudgeTurn, OnlyTheNoteThreeBehindIsMissedAndOnlyOnce) {
    PlayState play = PlayAt(10);
    play.lanes.cells[6] = 1;  // four behind: already past, never taken by this turn
    play.lanes.cells[7] = 2;
    play.lanes.cells[8] = 3;  // two behind: not hittable, not yet missed
    Press(play, PlayMode::Normal, 0, 0);
    EXPECT_EQ(play.lanes.At(6), 1);
    EXPECT_EQ(play.lanes.At(7), 0);
    EXPECT_EQ(play.lanes.At(8), 3);
    // Only cell 7's miss cost 8 points.
    EXPECT_EQ(play.tally.gauge, 16);
    // A second turn at the same position finds cell 7 already cleared, so nothing is missed twice.
    Press(play, PlayMode::Normal, 0, 1);
    EXPECT_EQ(play.tally.gauge, 16);
}

// The GREAT still counts, but its gauge point is dropped at 100.
TEST(JudgeTurn, TheGaugeStopsAt100) {
    PlayState play = PlayAt(10);
    play.tally.gauge = 100;
    play.lanes.cells[10] = 1;
    Press(play, PlayMode::Normal, 1, 0);
    EXPECT_EQ(play.tally.greatCount, 1);
    EXPECT_EQ(play.tally.gauge, 100);
}

// 1251 halved and rounded down shows as 625. The loop's GREAT, five GOODs and six misses leave the
// gauge at 24, while the misses still zero the combo.
TEST(JudgeTurn, EasyHalvesTheShownScoreAndFreezesTheGauge) {
    PlayState play = PlayAt(10);
    play.tally.rawScore = 1201;
    play.lanes.cells[9] = 1;
    Press(play, PlayMode::Easy, 1, 0);  // late OK: + 50
    EXPECT_EQ(play.tally.rawScore, 1251);
    EXPECT_EQ(play.tally.shownScore, 625);
    for (int i = 0; i < 6; ++i) {
        play.lanes.cells[10] = 2;
        Press(play, PlayMode::Easy, 2, i == 0 ? 0 : 100);  // a GREAT, then five GOODs
        play.lanes.cells[7] = 3;
        Press(play, PlayMode::Easy, 0, 0);  // and a miss each time
    }
    EXPECT_EQ(play.tally.gauge, 24);
    EXPECT_EQ(play.tally.goodCount, 5);
    EXPECT_EQ(play.tally.combo, 0);
}

// The shown score is copied from the raw score only in a turn with a press. The turn with lane 0
// leaves it at 0, and the press on empty lane 5 copies 300.
TEST(JudgeTurn, TheShownScoreChangesOnlyAfterAPress) {
    PlayState play = PlayAt(10);
    play.tally.rawScore = 300;
    Press(play, PlayMode::Normal, 0, 0);
    EXPECT_EQ(play.tally.shownScore, 0);
    Press(play, PlayMode::Normal, 5, 0);  // a press that judges nothing still shows the score
    EXPECT_EQ(play.tally.shownScore, 300);
}

// At position 0 a turn does nothing: the note stays, the combo of 4 is not carried into max combo,
// and the shown score is not updated.
TEST(JudgeTurn, NothingHappensAtPositionZero) {
    PlayState play = PlayAt(0);
    play.lanes.cells[0] = 1;
    play.tally.combo = 4;
    Press(play, PlayMode::Normal, 1, 0);
    EXPECT_EQ(play.lanes.At(0), 1);
    EXPECT_EQ(play.tally.maxCombo, 0);
    EXPECT_EQ(play.tally.shownScore, 0);
}

// The note at position 0 can be pressed from position 1 as the previous position. At position 2 it
// is out of reach, and at position 3 it is three behind and missed for 8 gauge points.
TEST(JudgeTurn, TheNoteAtPositionZeroIsALateOkOrAMiss) {
    PlayState hit = PlayAt(1);
    hit.lanes.cells[0] = 1;
    Press(hit, PlayMode::Normal, 1, 5);
    EXPECT_EQ(hit.tally.okCount, 1);

    PlayState missed = PlayAt(2);
    missed.lanes.cells[0] = 1;
    Press(missed, PlayMode::Normal, 1, 5);  // not hittable two positions later
    EXPECT_EQ(missed.lanes.At(0), 1);
    missed.clock.position = 3;
    Press(missed, PlayMode::Normal, 0, 5);
    EXPECT_EQ(missed.lanes.At(0), 0);
    EXPECT_EQ(missed.tally.gauge, 16);
}

// A GREAT at 2000 scores 200. At 2001 the lookups run past the last position, and the press adds
// nothing.
TEST(JudgeTurn, LookUpsPastTheLastPositionReadEmpty) {
    PlayState play = PlayAt(2000);
    play.lanes.cells[2000] = 5;
    Press(play, PlayMode::Normal, 5, 0);
    EXPECT_EQ(play.tally.greatCount, 1);
    play.clock.position = 2001;
    Press(play, PlayMode::Normal, 1, 0);
    EXPECT_EQ(play.tally.rawScore, 200);
}

// Builds a key state with the listed 0-based lanes down and all others up.
LaneKeys Keys(std::initializer_list<int> downLanes) {
    LaneKeys keys{};
    for (const int lane : downLanes) {
        keys[lane] = true;
    }
    return keys;
}

// Gives the same state as both the first and the fresh query, as when no key changes between the
// two.
void Poll(PlayState& play, PlayMode mode, const LaneKeys& keys) {
    PollLaneKeys(play, mode, keys, keys);
}

// The returned record holds each judged note's lane counted from 1, unlike the flash lane, and its
// position. One turn can report both a press and the miss of the note three behind.
TEST(JudgeTurn, TellsWhichNotesItJudged) {
    PlayState play = PlayAt(10);
    play.lanes.cells[7] = 4;   // three behind: missed in this turn
    play.lanes.cells[10] = 2;  // hit by the press
    play.input.pressedLane = 2;
    const TurnJudgements judged = JudgeTurn(play, PlayMode::Normal, StepStart + 100);
    ASSERT_TRUE(judged.press.has_value());
    EXPECT_EQ(judged.press->judgement, Judgement::Good);
    EXPECT_EQ(judged.press->lane, 2);
    EXPECT_EQ(judged.press->position, 10);
    ASSERT_TRUE(judged.miss.has_value());
    EXPECT_EQ(judged.miss->judgement, Judgement::Miss);
    EXPECT_EQ(judged.miss->lane, 4);
    EXPECT_EQ(judged.miss->position, 7);

    // A press on an empty lane and nothing three behind: nothing judged.
    play.input.pressedLane = 5;
    // Cell 7 was cleared by the first turn, so it is not missed again.
    const TurnJudgements none = JudgeTurn(play, PlayMode::Normal, StepStart + 100);
    EXPECT_FALSE(none.press.has_value());
    EXPECT_FALSE(none.miss.has_value());
}

// Only a Running play turns Failed, and only with gauge 0 outside Easy. Auto fails like Normal,
// and a play already ended by Quit keeps its reason.
TEST(FailIfGaugeEmpty, OnlyAnEmptyGaugeOutsideEasyFailsARunningPlay) {
    const struct {
        PlayMode mode;
        std::int16_t gauge;
        EndReason before;
        EndReason after;
    } cases[] = {
        {PlayMode::Normal, 0, EndReason::Running, EndReason::Failed},
        {PlayMode::Auto, 0, EndReason::Running, EndReason::Failed},
        {PlayMode::Normal, 1, EndReason::Running, EndReason::Running},
        {PlayMode::Easy, 0, EndReason::Running, EndReason::Running},
        {PlayMode::Normal, 0, EndReason::Quit, EndReason::Quit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " gauge " << c.gauge);
        PlayState play = PlayAt(10);
        play.tally.gauge = c.gauge;
        play.clock.endReason = c.before;
        FailIfGaugeEmpty(play, c.mode);
        EXPECT_EQ(play.clock.endReason, c.after);
    }
}

// Keys 0 and 2 go down together, and pressedLane 3 is key 2 counted from 1. Key 0 was latched
// then, so holding it presses nothing; after a release it presses as lane 1.
TEST(PollLaneKeys, OfTwoKeysGoingDownTogetherOnlyTheRightmostIsPressed) {
    PlayState play = PlayAt(10);
    Poll(play, PlayMode::Normal, Keys({0, 2}));
    EXPECT_EQ(play.input.pressedLane, 3);
    // The left key was latched: it presses again only after a release.
    Poll(play, PlayMode::Normal, Keys({0}));
    EXPECT_EQ(play.input.pressedLane, 0);
    Poll(play, PlayMode::Normal, Keys({}));
    Poll(play, PlayMode::Normal, Keys({0}));
    EXPECT_EQ(play.input.pressedLane, 1);
}

TEST(PollLaneKeys, AHeldKeyIsOnePress) {
    PlayState play = PlayAt(10);
    std::vector<int> pressed;
    const LaneKeys timeline[] = {Keys({3}), Keys({3}), Keys({3}), Keys({}), Keys({3}), Keys({3})};
    for (const LaneKeys& keys : timeline) {
        Poll(play, PlayMode::Normal, keys);
        pressed.push_back(play.input.pressedLane);
    }
    // A press on the first poll of key 3 (lane 4), none while it is held or released, then one
    // again when it next goes down.
    EXPECT_EQ(pressed, (std::vector<int>{4, 0, 0, 0, 4, 0}));
}

TEST(PollLaneKeys, TheLatchIsClearedFromTheFreshQuery) {
    PlayState play = PlayAt(10);
    // Down in the first query, already up in the second: pressed and released in one turn.
    PollLaneKeys(play, PlayMode::Normal, Keys({1}), Keys({}));
    // The press comes from the first query, while the latch follows the fresh one, which shows the
    // key already up.
    EXPECT_EQ(play.input.pressedLane, 2);
    EXPECT_FALSE(play.input.keyLatch[1]);
    // Up in the first query but down in the second: not pressed, and not latched either.
    PollLaneKeys(play, PlayMode::Normal, Keys({}), Keys({4}));
    EXPECT_EQ(play.input.pressedLane, 0);
    EXPECT_FALSE(play.input.keyLatch[4]);
}

// In Auto, a note at the current position becomes the press with no key down. It also replaces a
// real press, although that key is still latched. With no note, real keys press as usual, and in
// Normal a note never presses by itself.
TEST(PollLaneKeys, AutoPressesTheNoteAtTheCurrentPosition) {
    PlayState play = PlayAt(10);
    play.lanes.cells[10] = 4;
    Poll(play, PlayMode::Auto, Keys({}));
    EXPECT_EQ(play.input.pressedLane, 4);
    Poll(play, PlayMode::Auto, Keys({0}));  // the note replaces the real press
    EXPECT_EQ(play.input.pressedLane, 4);
    EXPECT_TRUE(play.input.keyLatch[0]);
    play.lanes.cells[10] = 0;
    Poll(play, PlayMode::Auto, Keys({}));
    Poll(play, PlayMode::Auto, Keys({2}));  // no note here: real keys count
    EXPECT_EQ(play.input.pressedLane, 3);
    play.lanes.cells[10] = 4;
    Poll(play, PlayMode::Normal, Keys({}));
    EXPECT_EQ(play.input.pressedLane, 0);
}

// Each position is polled once in Auto and judged 1 ms into its step (t = 1), so both notes are
// GREAT and the combo reaches 2.
TEST(PollLaneKeys, AutoJudgesEveryNoteGreatInTheFirstTurnOfItsPosition) {
    PlayState play = PlayAt(10);
    play.lanes.cells[10] = 2;
    play.lanes.cells[11] = 5;
    for (int p = 10; p <= 11; ++p) {
        play.clock.position = static_cast<std::int16_t>(p);
        Poll(play, PlayMode::Auto, Keys({}));
        JudgeTurn(play, PlayMode::Auto, play.clock.stepStart + 1);
    }
    EXPECT_EQ(play.tally.greatCount, 2);
    EXPECT_EQ(play.tally.combo, 2);
}

}  // namespace
