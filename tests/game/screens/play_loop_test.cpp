#include "game/screens/play_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/play/play_result.h"
#include "game/play/play_timing.h"
#include "game/screens/result_screen.h"
#include "tests/game/play_fixture.h"

namespace {

struct Shown {
    std::uint32_t tick;
    int position;
    Tick stepStart;
};

struct PlayLoopTest : PlayFixture, testing::Test {
    std::vector<Shown> shown;

    PlayLoopTest() {
        sim.SetFrameObserver([this](const SimFrame& frame) {
            if (frame.cause == FrameCause::Present) {
                shown.push_back(
                    {frame.tick, session.play.clock.position, session.play.clock.stepStart});
            }
        });
    }

    // What StartPlay does right before the loop, without its pictures and pauses.
    Tick Ready(std::string_view line) {
        LoadStage(line);
        session.play.lanes.cells = session.chart.lanes;
        session.play.clock = PlayClock{};
        ApplyBpm(session.play.clock, session.chart.bpmChanges[0].bpm);
        session.play.tally = PlayTally{};
        session.play.flash = JudgementFlash{};
        session.play.clock.stepStart = sim.Now();
        return sim.Now();
    }

    // The loop, then the screen StartPlay shows after it.
    PlayEnd Play() {
        const PlayEnd end = RunPlayLoop(session);
        ShowPlayEnd(session, end);
        return end;
    }

    // The result screen ends on a press of lane 1's key from this tick on.
    void EndResultAt(std::uint32_t tick) { sim.PressKey('Z', tick, tick + 100); }

    int WindowTextsStartingWith(std::string_view prefix) const {
        int count = 0;
        for (const SimText& text : sim.Texts()) {
            count += text.onWindow && text.text.rfind(prefix, 0) == 0;
        }
        return count;
    }
};

constexpr const char* Blank12 = "Blank,,,,,,,120,1,,,0,120,------------";

TEST_F(PlayLoopTest, TheFirstFrameComesOneStepAfterTheStartAndEveryStepIsOnSchedule) {
    const Tick start = Ready(Blank12);
    EndResultAt(start + 3000);
    Play();
    ASSERT_GE(shown.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].position, i + 1);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].tick, start + 125u * (i + 1));
    }
}

TEST_F(PlayLoopTest, AfterAStallTheLoopCatchesUpOnePositionPerTurn) {
    const Tick now = Ready(Blank12);
    session.play.clock.stepStart = now - 1000;  // the loop stalled for one second at 120 BPM
    EndResultAt(now + 3000);
    Play();
    ASSERT_GE(shown.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].position, static_cast<int>(i) + 1);
        // One frame per turn, each turn only as long as the frame's WaitMs(1).
        EXPECT_LE(shown[i].tick, now + 3 * i);
    }
    EXPECT_EQ(shown[7].stepStart, now);  // the start tick plus exactly eight steps
    EXPECT_EQ(shown[8].position, 9);
    EXPECT_EQ(shown[8].tick, now + 125);
}

TEST_F(PlayLoopTest, EveryMillisecondIsPolledAndJudged) {
    const Tick start = Ready("Short,,,,,,,120,1,,,0,120,--Z---");
    // A press lasting a single millisecond, 3 ms after the note's time.
    sim.PressKey('Z', start + 253, start + 254);
    EndResultAt(start + 3000);
    Play();
    EXPECT_EQ(session.play.tally.greatCount, 1);
    EXPECT_EQ(session.play.flash.flashTick, start + 253);
}

TEST_F(PlayLoopTest, BetweenFramesTheLoopSleepsInsteadOfSpinning) {
    const Tick start = Ready(Blank12);
    EndResultAt(start + 3000);
    const std::size_t sleepsBefore = sim.SleepCount();
    bool checked = false;
    sim.SetFrameObserver([&](const SimFrame& frame) {
        if (frame.cause == FrameCause::Present && session.play.clock.position == 12 && !checked) {
            checked = true;
            // 1500 ms of play: one sleep per millisecond without a frame, none in a frame.
            const std::size_t sleeps = sim.SleepCount() - sleepsBefore;
            EXPECT_GE(sleeps, 1500u - 12u);
            EXPECT_LE(sleeps, 1500u + 12u);
        }
    });
    Play();
    EXPECT_TRUE(checked);
}

TEST_F(PlayLoopTest, EscapeQuitsWithoutAScreenAndStopsBothPlayers) {
    const Tick start = Ready(Blank12);
    sim.PressKey(Vk::Escape, start + 300, start + 400);
    EXPECT_EQ(Play(), PlayEnd::Quit);
    EXPECT_EQ(session.play.clock.endReason, EndReason::Quit);
    EXPECT_EQ(session.play.clock.position, 2);  // seen in the step of position 2 (250..374 ms)
    ASSERT_EQ(sim.MusicCalls().size(), 2u);
    EXPECT_EQ(sim.MusicCalls()[0].op, MusicOp::SetMidiMusic);
    EXPECT_EQ(sim.MusicCalls()[0].path, "");
    EXPECT_EQ(sim.MusicCalls()[1].op, MusicOp::Mp3Stop);
    EXPECT_GE(sim.Now(), start + 1300);
    EXPECT_LT(sim.Now(), start + 1310);
    EXPECT_EQ(WindowTextsStartingWith("RESULT"), 0);
    EXPECT_EQ(WindowTextsStartingWith("F"), 0);
}

TEST_F(PlayLoopTest, AnEmptyGaugeFailsThePlay) {
    const Tick start = Ready("Notes,,,,,,,120,1,,,0,120,-Z-X-C-V-B----");
    EXPECT_EQ(Play(), PlayEnd::Failed);
    EXPECT_EQ(session.play.clock.endReason, EndReason::Failed);
    // Misses at positions 4, 6 and 8 take 24 to 0 after the frame of position 8 was drawn:
    // the frame of position 9 finds the gauge empty.
    EXPECT_EQ(session.play.clock.position, 9);
    EXPECT_EQ(sim.MusicCalls().back().op, MusicOp::Mp3Stop);
    EXPECT_EQ(WindowTextsStartingWith("F"), 1);
    EXPECT_GE(sim.Now(), start + 9 * 125 + 1000 + 9 * 150 + 2000);
    EXPECT_EQ(WindowTextsStartingWith("RESULT"), 0);
}

TEST_F(PlayLoopTest, EasyNeverFails) {
    session.playMode = PlayMode::Easy;
    const Tick start = Ready("Notes,,,,,,,120,1,,,0,120,-Z-X-C-V-B----");
    EndResultAt(start + 3000);
    EXPECT_EQ(Play(), PlayEnd::Finished);
    EXPECT_EQ(session.play.clock.endReason, EndReason::Running);
    EXPECT_EQ(session.play.tally.gauge, 24);
    EXPECT_EQ(FiguresFor(session.play.tally, session.chart.noteCount).badCount, 5);
}

TEST_F(PlayLoopTest, AChartOfLengthZeroGoesStraightToTheResult) {
    LoadStage("Empty,,,,,,,120,1,,,0,120");
    ASSERT_EQ(session.chart.positionCount, 0);
    const Tick start = Ready("Empty,,,,,,,120,1,,,0,120");
    EndResultAt(start + 1500);
    Play();
    ASSERT_EQ(shown.size(), 1u);  // the result screen and no frame before it
    EXPECT_EQ(WindowTextsStartingWith("RESULT - RANK  F "), 1);
}

TEST_F(PlayLoopTest, AutoPlaysEveryNoteButLeavesTheLaneMarksUnlit) {
    session.playMode = PlayMode::Auto;
    const Tick start = Ready("Auto,,,,,,,180,1,,,0,180,-ZXCVB-B-V-C-X-Z----");
    EndResultAt(start + 4000);
    int litFrames = 0;
    sim.SetFrameObserver([&](const SimFrame& frame) {
        if (frame.cause == FrameCause::Present && session.play.clock.position > 0 &&
            session.play.clock.position < session.chart.positionCount) {
            litFrames += CountPixels(frame.image, 16, 64, 303, 95, White) > 0;
        }
    });
    Play();
    EXPECT_EQ(session.play.tally.greatCount, 10);
    EXPECT_EQ(session.play.tally.maxCombo, 10);
    EXPECT_EQ(litFrames, 0);
}

TEST_F(PlayLoopTest, ABpmChangeTakesEffectAtItsPosition) {
    const Tick start = Ready("Change,,,,,,,120,1,,,0,120,4,60,6,0,8,120,----------");
    EndResultAt(start + 5000);
    Play();
    // 4 steps of 125 ms, 4 of 250 ms (the change to 0 at 6 is passed over), then 125 ms again.
    const std::uint32_t expected[] = {125, 250, 375, 500, 750, 1000, 1250, 1500, 1625, 1750};
    ASSERT_GE(shown.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(shown[i].tick - start, expected[i]) << "position " << i + 1;
    }
}

// What a play observer is told, in order.
struct RecordingObserver : PlayObserver {
    int turns = 0;
    std::vector<JudgedNote> judged;
    std::vector<PlayEnd> ends;
    int turnsAfterEnd = 0;

    void TurnStarted(const PlayState&) override {
        ++turns;
        turnsAfterEnd += !ends.empty();
    }
    void NoteJudged(const PlayState&, const JudgedNote& note) override { judged.push_back(note); }
    void PlayEnded(const PlayState&, PlayEnd end) override { ends.push_back(end); }
};

TEST_F(PlayLoopTest, TheObserverSeesEveryTurnEveryJudgedNoteAndTheEnd) {
    RecordingObserver observer;
    session.playObserver = &observer;
    const Tick start = Ready("Notes,,,,,,,120,1,,,0,120,-Z-X-C-V-B----");
    sim.PressKey('Z', start + 125, start + 140);  // lane 1's note at position 1: GREAT
    EXPECT_EQ(Play(), PlayEnd::Failed);
    // The misses of the notes at 3, 5, 7 and 9 (lanes 2 to 5) take the gauge from 25 to 0.
    ASSERT_EQ(observer.judged.size(), 5u);
    EXPECT_EQ(observer.judged[0].judgement, Judgement::Great);
    EXPECT_EQ(observer.judged[0].lane, 1);
    EXPECT_EQ(observer.judged[0].position, 1);
    for (std::size_t i = 1; i < observer.judged.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(observer.judged[i].judgement, Judgement::Miss);
        EXPECT_EQ(observer.judged[i].lane, static_cast<int>(i) + 1);
        EXPECT_EQ(observer.judged[i].position, 2 * static_cast<int>(i) + 1);
    }
    EXPECT_EQ(observer.ends, std::vector<PlayEnd>{PlayEnd::Failed});
    EXPECT_EQ(observer.turnsAfterEnd, 0);
    // The miss at position 12 empties it; the step to 13 fails the play. A turn per virtual
    // millisecond up to that step, and one more for each frame.
    EXPECT_EQ(session.play.clock.position, 13);
    EXPECT_GE(observer.turns, 13 * 125);
    EXPECT_LE(observer.turns, 13 * 126 + 1);
}

}  // namespace
