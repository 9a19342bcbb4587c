// F5 and Backspace start the same stage again at once, from the play, the result screen and the
// failure screen; nothing of the ended play carries over. Escape still leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/screens/play_run.h"
#include "tests/game/play_fixture.h"

namespace {

// 120 BPM, MIDI music, notes from position 8 (1 s) on; 40 positions.
constexpr const char* Stage =
    "Retry,,,,tone.mid,,,120,1,,,0,120,--------Z-X-C-V-B-Z-X-C-V-B-Z-X-C-V-B-";

// Watches every play that starts: its start tick, and the state the first turn of each sees.
struct PlayStarts : PlayObserver {
    struct FirstTurn {
        PlayTally tally;
        JudgementFlash flash;
        PlayClock clock;
        PlayLanes lanes;
        std::size_t hitErrors = 0;
    };
    std::vector<FirstTurn> firstTurns;
    std::vector<PlayEnd> ends;
    bool inPlay = false;

    void TurnStarted(const PlayState& play) override {
        if (!inPlay) {
            inPlay = true;
            firstTurns.push_back(
                {play.tally, play.flash, play.clock, play.lanes, play.hitErrors.size()});
        }
    }
    void PlayEnded(const PlayState&, PlayEnd end) override {
        inPlay = false;
        ends.push_back(end);
    }
};

struct RetryRun : PlayFixture {
    PlayStarts starts;

    RetryRun() {
        session.playObserver = &starts;
        LoadStage(Stage);
    }

    std::vector<MusicOp> MusicOps() const {
        std::vector<MusicOp> ops;
        for (const MusicCall& call : sim.MusicCalls()) {
            ops.push_back(call.op);
        }
        return ops;
    }

    // The second play starts exactly as the first did: position 0 of a clean tally, the
    // chart's lanes, no flash, its own start tick after its own set-up.
    void ExpectCleanSecondStart() {
        ASSERT_GE(starts.firstTurns.size(), 2u);
        for (const auto& turn : starts.firstTurns) {
            EXPECT_EQ(turn.clock.position, 0);
            EXPECT_EQ(turn.clock.endReason, EndReason::Running);
            EXPECT_EQ(turn.clock.schedule.nextChange, 1);
            EXPECT_EQ(turn.tally.rawScore, 0);
            EXPECT_EQ(turn.tally.combo, 0);
            EXPECT_EQ(turn.tally.greatCount + turn.tally.goodCount + turn.tally.okCount, 0);
            EXPECT_EQ(turn.tally.gauge, 24);
            EXPECT_FALSE(turn.flash.flashJudgement.has_value());
            EXPECT_EQ(turn.flash.flashLane, -1);
            EXPECT_EQ(turn.lanes.cells, session.chart.lanes);
            EXPECT_EQ(turn.hitErrors, 0u);
        }
    }
};

struct RetryTest : RetryRun, testing::Test {};

TEST(Retry, F5OrBackspaceMidPlayStartsTheStageAgainClean) {
    for (const int key : {Vk::F5, Vk::Backspace}) {
        SCOPED_TRACE(key);
        RetryRun t;
        // Auto mode judges notes on its own, so the first play has a tally and a flash to lose.
        t.session.playMode = PlayMode::Auto;
        const Tick now = t.sim.Now();
        // The set-up takes about 2 s; by 4 s the play is past its first notes.
        t.sim.PressKey(key, now + 4000, now + 4200);
        t.sim.PressKey('Z', now + 30000, now + 30100);
        ASSERT_EQ(StartPlay(t.session), PlayOutcome::Played);

        ASSERT_EQ(t.starts.ends.size(), 2u);
        EXPECT_EQ(t.starts.ends[0], PlayEnd::Retry);
        EXPECT_EQ(t.starts.ends[1], PlayEnd::Finished);
        t.ExpectCleanSecondStart();
        // The second play's set-up waited for the key to go up, then typed "Here We Go!" again.
        EXPECT_GE(t.starts.firstTurns.size(), 2u);
        // Music: the first play's MIDI, stopped (both players) at the retry, then started anew.
        const std::vector<MusicOp> ops = t.MusicOps();
        const std::vector<MusicOp> expectedStart = {MusicOp::SetMidiMusic, MusicOp::SetMidiMusic,
                                                    MusicOp::Mp3Stop, MusicOp::SetMidiMusic};
        ASSERT_GE(ops.size(), 4u);
        EXPECT_EQ(std::vector<MusicOp>(ops.begin(), ops.begin() + 4), expectedStart);
        const auto& calls = t.sim.MusicCalls();
        EXPECT_NE(calls[0].path.find("tone.mid"), std::string::npos);
        EXPECT_EQ(calls[1].path, "");
        EXPECT_EQ(calls[3].path, calls[0].path);
        // The whole second play ran: every note of the chart judged GREAT in Auto mode.
        EXPECT_EQ(t.session.play.tally.greatCount, t.session.chart.noteCount);
        EXPECT_GE(calls[3].tick, now + 4200);
    }
}

TEST_F(RetryTest, FromTheResultScreen) {
    session.playMode = PlayMode::Auto;
    const Tick now = sim.Now();
    // The play ends at about 2 s + 40 × 125 ms; its result screen waits for lane 1's key.
    sim.PressKey(Vk::F5, now + 9000, now + 9100);
    sim.PressKey('Z', now + 30000, now + 30100);
    ASSERT_EQ(StartPlay(session), PlayOutcome::Played);
    ASSERT_EQ(starts.ends.size(), 2u);
    EXPECT_EQ(starts.ends[0], PlayEnd::Finished);
    EXPECT_EQ(starts.ends[1], PlayEnd::Finished);
    ExpectCleanSecondStart();
    int resultScreens = 0;
    for (const SimText& text : sim.Texts()) {
        resultScreens += text.onWindow && text.text.rfind("RESULT - RANK", 0) == 0;
    }
    EXPECT_EQ(resultScreens, 2);
    EXPECT_EQ(session.play.tally.greatCount, session.chart.noteCount);
}

TEST_F(RetryTest, FromTheFailureScreen) {
    // No key is pressed: the gauge runs empty and the play fails; F5 on "FAILED..." retries.
    const Tick now = sim.Now();
    sim.PressKey(Vk::Backspace, now + 7500, now + 7600);
    session.playMode = PlayMode::Normal;
    ASSERT_EQ(StartPlay(session), PlayOutcome::Played);
    ASSERT_EQ(starts.ends.size(), 2u);
    EXPECT_EQ(starts.ends[0], PlayEnd::Failed);
    EXPECT_EQ(starts.ends[1], PlayEnd::Failed);
    ExpectCleanSecondStart();
}

TEST_F(RetryTest, EscapeStillLeavesForTheMusicSelect) {
    const Tick now = sim.Now();
    // The set-up ends about 1.8 s in; the play would fail at about 3.8 s.
    sim.PressKey(Vk::Escape, now + 2500, now + 2600);
    sim.PressKey(Vk::F5, now + 4000, now + 4100);  // after the play: nothing to retry
    ASSERT_EQ(StartPlay(session), PlayOutcome::Played);
    ASSERT_EQ(starts.ends.size(), 1u);
    EXPECT_EQ(starts.ends[0], PlayEnd::Quit);
    EXPECT_LT(sim.Now(), now + 4000);
}

}  // namespace
