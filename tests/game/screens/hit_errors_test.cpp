// Each judged press's timing is kept in the play state; the result screen shows their median and
// mean in the free line above its prompt, and nothing when no press was judged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/timing_figures.h"
#include "game/screens/play_run.h"
#include "game/screens/result_screen.h"
#include "tests/game/play_fixture.h"

namespace {

TEST(TimingFigures, MedianMeanAndSpread) {
    const struct {
        std::vector<std::int32_t> errors;
        std::int32_t median, mean, spread;
    } cases[] = {
        {{5}, 5, 5, 0},
        {{-3, 10, 1}, 1, 3, 5},      // mean 8/3, spread √29.6
        {{1, 2}, 2, 2, 1},           // 1.5 rounds away from zero; spread 0.5 too
        {{-1, -2}, -2, -2, 1},       // and so on the early side
        {{0, 0, 0, 40}, 0, 10, 17},  // one stray press moves the mean, not the median
        {{-300, 300, -300, 300}, 0, 0, 300},
        {{7, -7, 3, -3, 0, 100}, 2, 17, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.errors));
        const auto figures = FiguresOfErrors(c.errors);
        ASSERT_TRUE(figures.has_value());
        EXPECT_EQ(figures->median, c.median);
        EXPECT_EQ(figures->mean, c.mean);
        EXPECT_EQ(figures->spread, c.spread);
    }
    EXPECT_FALSE(FiguresOfErrors({}).has_value());
}

// 120 BPM, notes from position 8 (1 s) on.
constexpr const char* Stage = "Errors,,,,,,,120,1,,,0,120,--------Z-X-C-V-B-Z-X-C-------";

struct HitErrorsTest : PlayFixture, testing::Test {
    // StartPlay's set-up takes this long on the simulated platform (Here We Go! and its pause).
    Tick StartTickOfAPlay() {
        PlayFixture probe;
        probe.LoadStage(Stage);
        probe.sim.PressKey('Z', 20000, 20100);
        StartPlay(probe.session);
        return *probe.session.play.startTick;
    }

    const SimText* TimingText() const {
        const SimText* found = nullptr;
        for (const SimText& text : sim.Texts()) {
            if (text.onWindow && text.text.rfind("TIMING", 0) == 0) {
                found = &text;
            }
        }
        return found;
    }
};

TEST_F(HitErrorsTest, TheResultScreenShowsTheMedianAndMeanOfAKnownScript) {
    const Tick start = StartTickOfAPlay();
    LoadStage(Stage);
    // Press minus note time, for the notes at positions 8 to 20; lane 5's note at 16 is taken
    // 130 ms late, in the step after it (an OK), and lane 2's at 20 100 ms early (an OK too).
    const struct {
        int position;
        char key;
        int error;
    } taps[] = {{8, 'Z', 12},   {10, 'X', -30}, {12, 'C', 40},  {14, 'V', 0},
                {16, 'B', 130}, {18, 'Z', 25},  {20, 'X', -100}};
    std::vector<std::int32_t> expected;
    for (const auto& tap : taps) {
        const Tick at = start + static_cast<Tick>(tap.position * 125 + tap.error);
        sim.PressKey(tap.key, at, at + 20);
        expected.push_back(tap.error);
    }
    sim.PressKey('Z', start + 20000, start + 20100);
    ASSERT_EQ(StartPlay(session), PlayOutcome::Played);

    EXPECT_EQ(session.play.hitErrors, expected);
    // Sorted: -100 -30 0 12 25 40 130; mean 77 / 7 = 11.
    const SimText* line = TimingText();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "TIMING MEDIAN +12ms MEAN +11ms");
    EXPECT_EQ(line->x, 32);
    EXPECT_EQ(line->y, 274);
    EXPECT_EQ(line->style.points, 12);
    // The prompt stays where it was, below it.
    bool prompt = false;
    for (const SimText& text : sim.Texts()) {
        prompt = prompt || (text.text == "Push  [Z]  Key To Music Select" && text.x == 40 &&
                            text.y == 290 && text.style.points == 12);
    }
    EXPECT_TRUE(prompt);
}

TEST_F(HitErrorsTest, NoJudgedPressShowsNoTimingLine) {
    const Tick start = StartTickOfAPlay();
    LoadStage(Stage);
    // A press where no note is near judges nothing.
    sim.PressKey('B', start + 500, start + 520);
    sim.PressKey('Z', start + 20000, start + 20100);
    ASSERT_EQ(StartPlay(session), PlayOutcome::Played);
    EXPECT_TRUE(session.play.hitErrors.empty());
    EXPECT_EQ(TimingText(), nullptr);
    EXPECT_EQ(
        session.play.tally.okCount + session.play.tally.goodCount + session.play.tally.greatCount,
        0);
}

TEST_F(HitErrorsTest, AutoPressesAreOnTime) {
    LoadStage(Stage);
    session.playMode = PlayMode::Auto;
    sim.PressKey('Z', 20000, 20100);
    ASSERT_EQ(StartPlay(session), PlayOutcome::Played);
    EXPECT_EQ(session.play.hitErrors, std::vector<std::int32_t>(8, 0));
    ASSERT_NE(TimingText(), nullptr);
    EXPECT_EQ(TimingText()->text, "TIMING MEDIAN 0ms MEAN 0ms");
}

}  // namespace
