// The pause: a play paused and resumed judges every note exactly as the same play without the
// pause, its keys pressed at the same song times; the resume rewinds 2 s and counts in before
// the music starts again; Escape in the pause quits; each pause is counted.
#include "game/screens/play_pause.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/play/play_timing.h"
#include "game/play/song_clock.h"
#include "game/screens/key_polls.h"
#include "game/screens/play_run.h"
#include "tests/game/play_fixture.h"

namespace {

// 120 BPM: a position every 125 ms; then 180 BPM from position 40 on.
constexpr const char* PauseStage =
    "Pause,,,,tone.mid,,,120,1,,,0,120,40,180,"
    "----------------Z-X-C-V-B-ZXCVB-ZZXXCCVVBB-Z-X---C-----V---B----Z---------";

std::int64_t SongMsOf(int position) {
    return SongMsOfPosition(PauseStage, position);
}

struct Tap {
    int position;
    int lane;
    int error;  // song ms after the note's time
};

// A mix of judgements before and after the pause; the notes at 29, 31 and 44 are let go, 29's
// miss falling after the pause.
constexpr Tap Taps[] = {
    {16, 1, 0},   {18, 2, 30},  {20, 3, 69}, {22, 4, 70}, {24, 5, -40}, {26, 1, -100},
    {27, 2, 10},  {28, 3, 140}, {30, 5, 5},  {32, 1, -5}, {33, 1, 80},  {35, 2, 45},
    {37, 3, 200}, {43, 1, 20},  {45, 2, 45}, {46, 3, 46}, {49, 4, -37}, {55, 5, -20},
};

constexpr std::int64_t PauseAt = 3900;  // song ms: between the taps of 30 and 32
constexpr std::int64_t PausedFor = 3000;

struct Outcome {
    PlayTally tally;
    std::vector<std::int32_t> hitErrors;
    std::vector<std::pair<int, int>> judged;
    EndReason end = EndReason::Running;
    std::int32_t pauses = 0;
    SongClock song;
};

struct PauseRun {
    std::optional<Tick> start;          // the play's start tick, from a first run
    std::optional<std::int32_t> shift;  // the resumed song clock's, from a run with the pause
};

// Plays the stage with the taps; with `pause` the pause key goes down at PauseAt and again
// PausedFor later, and the taps after it come at their song times on the resumed clock.
Outcome Play(bool pause, PauseRun& run) {
    PlayFixture f;
    JudgementRecorder recorder;
    f.session.playObserver = &recorder;
    f.LoadStage(PauseStage);
    const Tick start = run.start.value_or(0);
    if (run.start) {
        for (const Tap& tap : Taps) {
            const std::int64_t song = SongMsOf(tap.position) + tap.error;
            const bool after = pause && song > PauseAt;
            if (after && !run.shift) {
                continue;
            }
            const Tick at =
                start + static_cast<Tick>(song) - static_cast<Tick>(after ? *run.shift : 0);
            f.sim.PressKey(std::string("ZXCVB")[static_cast<std::size_t>(tap.lane - 1)], at,
                           at + 30);
        }
        if (pause) {
            f.sim.PressKey(PauseKey, start + PauseAt, start + PauseAt + 50);
            f.sim.PressKey(PauseKey, start + PauseAt + PausedFor, start + PauseAt + PausedFor + 50);
        }
    }
    f.sim.PressKey('Z', start + 40000, start + 40100);
    EXPECT_EQ(StartPlay(f.session), PlayOutcome::Played);
    if (!run.start) {
        run.start = f.session.play.startTick;
    }
    return {f.session.play.tally,           f.session.play.hitErrors, recorder.judged,
            f.session.play.clock.endReason, f.session.play.pauses,    f.session.play.song};
}

TEST(PlayPause, APausedPlayJudgesAsTheSamePlayWithoutThePause) {
    PauseRun run;
    Play(false, run);
    const Outcome plain = Play(false, run);
    ASSERT_GT(plain.tally.greatCount, 0);
    ASSERT_GT(plain.tally.goodCount + plain.tally.okCount, 0) << "no mix of judgements";

    // A first paused run tells where the resumed clock stands.
    const Outcome dry = Play(true, run);
    EXPECT_EQ(dry.pauses, 1);
    ASSERT_NE(dry.song.shift, 0);
    run.shift = dry.song.shift;
    // The resume starts at the position 2 s or more before the pause (1875 ms, position 15),
    // after the pause key and the count-in (and the few ms the simulated clock moves on with
    // the polls of the pause): the song clock says so.
    const std::int64_t resumedAt = PauseAt + PausedFor + CountInSteps * CountInStepMs;
    EXPECT_NEAR(static_cast<double>(-*run.shift), static_cast<double>(resumedAt - SongMsOf(15)),
                5.0);

    const Outcome paused = Play(true, run);
    EXPECT_EQ(paused.pauses, 1);
    EXPECT_EQ(paused.end, plain.end);
    EXPECT_EQ(paused.tally.greatCount, plain.tally.greatCount);
    EXPECT_EQ(paused.tally.goodCount, plain.tally.goodCount);
    EXPECT_EQ(paused.tally.okCount, plain.tally.okCount);
    EXPECT_EQ(paused.tally.shownScore, plain.tally.shownScore);
    EXPECT_EQ(paused.tally.maxCombo, plain.tally.maxCombo);
    EXPECT_EQ(paused.tally.gauge, plain.tally.gauge);
    EXPECT_EQ(paused.hitErrors, plain.hitErrors);
    EXPECT_EQ(paused.judged, plain.judged);
}

TEST(PlayPause, TheMusicStopsAndStartsAgainAtTheRewoundTime) {
    PauseRun run;
    Play(false, run);
    PlayFixture f;
    f.session.playMode = PlayMode::Easy;  // no key is pressed, and the play must not fail
    f.LoadStage(PauseStage);
    const Tick start = *run.start;
    f.sim.PressKey(PauseKey, start + PauseAt, start + PauseAt + 50);
    f.sim.PressKey(PauseKey, start + PauseAt + PausedFor, start + PauseAt + PausedFor + 50);
    f.sim.PressKey('Z', start + 40000, start + 40100);
    ASSERT_EQ(StartPlay(f.session), PlayOutcome::Played);
    std::vector<MusicCall> calls;
    for (const MusicCall& call : f.sim.MusicCalls()) {
        if (call.op == MusicOp::SetMidiMusic || call.op == MusicOp::SetMusicStart) {
            calls.push_back(call);
        }
    }
    // Started, stopped at the pause, its start set to position 15's time and started again;
    // stopped after the result.
    ASSERT_GE(calls.size(), 4U);
    EXPECT_EQ(calls[0].op, MusicOp::SetMidiMusic);
    EXPECT_NE(calls[0].path, "");
    EXPECT_EQ(calls[1].op, MusicOp::SetMidiMusic);
    EXPECT_EQ(calls[1].path, "");
    EXPECT_EQ(calls[2].op, MusicOp::SetMusicStart);
    EXPECT_EQ(calls[2].left, SongMsOf(15));
    EXPECT_EQ(calls[3].op, MusicOp::SetMidiMusic);
    EXPECT_NE(calls[3].path, "");
    // Not before the pause key and the whole count-in.
    EXPECT_GE(calls[3].tick, start + PauseAt + PausedFor + CountInSteps * CountInStepMs);
}

TEST(PlayPause, EscapeInThePauseQuits) {
    PauseRun run;
    Play(false, run);
    PlayFixture f;
    f.LoadStage(PauseStage);
    const Tick start = *run.start;
    f.sim.PressKey(PauseKey, start + 1000, start + 1050);
    f.sim.PressKey(Vk::Escape, start + 2000, start + 2050);
    EXPECT_EQ(StartPlay(f.session), PlayOutcome::Played);
    EXPECT_EQ(f.session.play.clock.endReason, EndReason::Quit);
    EXPECT_EQ(f.session.play.pauses, 1);
    // The pause screen says so.
    bool shown = false;
    for (const SimText& text : f.sim.Texts()) {
        shown = shown || (text.onWindow && text.text == "PAUSE");
    }
    EXPECT_TRUE(shown);
}

// The rewind never goes before the play's first position, and lands on a position's start.
TEST(PlayPause, TheRewindStopsAtThePlaysStart) {
    const auto chart = ChartFromStageText(PauseStage);
    PlayClock first;
    first.schedule.phase = 0;
    ApplyBpm(first, chart->bpmChanges[0].bpm);
    first.schedule.nextChange = 1;
    first.stepStart = 1000;
    const PlayClock at50 = ClockAtPosition(first, 50, chart->bpmChanges);
    const struct {
        std::int64_t songMs;  // after the first position's start
        int position;
    } cases[] = {{-5000, 0},
                 {0, 0},
                 {124, 0},
                 {125, 1},
                 {1900, 15},
                 {SongMsOf(45), 45},
                 {SongMsOf(45) + 1, 45},
                 {999999, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.songMs);
        const PlayClock back = ClockRewoundTo(
            first, at50, first.stepStart + static_cast<Tick>(c.songMs), chart->bpmChanges);
        EXPECT_EQ(back.position, c.position);
        EXPECT_EQ(TicksSince(back.stepStart, first.stepStart), SongMsOf(c.position));
    }
}

}  // namespace
