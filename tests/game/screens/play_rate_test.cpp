// A play at a rate runs in song time: a key script whose times are scaled by 100/R is judged
// exactly as the unscaled one at 100 %, the frames come 100/R times as far apart, the music is
// told the rate before it starts, and such a play is recorded with its rate.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/play/play_timing.h"
#include "game/play/song_clock.h"
#include "game/screens/play_run.h"
#include "game/screens/record_keeping.h"
#include "tests/game/play_fixture.h"

namespace {

// 120 BPM: a position every 125 ms, GREAT up to 70 ms after a note; then 180 BPM from position
// 40 on, whose steps are not all of one length.
constexpr const char* RateStage =
    "Rate,,,,tone.mid,,,120,1,,,0,120,40,180,"
    "----------------Z-X-C-V-B-ZXCVB-ZZXXCCVVBB-Z-X---C-----V---B----Z---------";

std::int64_t SongMsOf(int position) {
    return SongMsOfPosition(RateStage, position);
}

struct Tap {
    int position;  // of the note aimed at
    int lane;      // 1..5
    int error;     // song ms after the note's time
};

// Early, on time, late, on both sides of the GREAT and GOOD bounds, a late OK from the step
// after, and notes let go.
constexpr Tap Taps[] = {
    {16, 1, 0},   {18, 2, 30}, {20, 3, 69},  {22, 4, 70},  {24, 5, -40}, {26, 1, -100}, {27, 2, 10},
    {28, 3, 140}, {30, 5, 5},  {32, 1, -5},  {33, 1, 80},  {35, 2, 45},  {37, 3, 200},  {43, 1, 20},
    {45, 2, 45},  {46, 3, 46}, {49, 4, -37}, {51, 4, -38}, {55, 5, -20}, {57, 1, 82},   {60, 2, 83},
};

struct Outcome {
    PlayTally tally;
    std::vector<std::int32_t> hitErrors;
    std::vector<std::pair<int, int>> judged;  // judgement and position, in order
    EndReason end = EndReason::Running;
};

// A song time the keys can be pressed at, at every rate: above 100 % a real millisecond
// covers more than one song millisecond, and only the song times of whole real milliseconds
// are a key's. Multiples of 3 are one at 150 %, and at every rate up to 100.
std::int64_t Whole(std::int64_t songMs, std::int32_t rate) {
    return rate > NormalRate ? songMs - songMs % 3 : songMs;
}

// Plays the stage at `rate` with the taps at their real times for `scriptRate` (Whole times
// for `wholeFor`); the result screen is left by a late press of lane 1's key.
Outcome PlayAt(PlayMode mode, std::int32_t rate, std::int32_t scriptRate, std::int32_t wholeFor,
               std::optional<Tick>* startTick) {
    PlayFixture f;
    JudgementRecorder recorder;
    f.session.playObserver = &recorder;
    f.session.playMode = mode;
    f.session.playRate = rate;
    f.LoadStage(RateStage);
    const Tick start = startTick->value_or(0);
    if (startTick->has_value()) {
        for (const Tap& tap : Taps) {
            const std::int64_t song = Whole(SongMsOf(tap.position) + tap.error, wholeFor);
            const auto down = start + static_cast<Tick>(RealMsOf(song, scriptRate));
            const auto up = start + static_cast<Tick>(RealMsOf(song + 30, scriptRate));
            f.sim.PressKey(std::string("ZXCVB")[static_cast<std::size_t>(tap.lane - 1)], down, up);
        }
    }
    f.sim.PressKey('Z', start + 20000, start + 20100);
    EXPECT_EQ(StartPlay(f.session), PlayOutcome::Played);
    if (!startTick->has_value()) {
        *startTick = f.session.play.startTick;
    }
    EXPECT_EQ(f.session.play.startTick, *startTick) << "the set-up's length changed";
    return {f.session.play.tally, f.session.play.hitErrors, recorder.judged,
            f.session.play.clock.endReason};
}

void ExpectSame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.tally.greatCount, b.tally.greatCount);
    EXPECT_EQ(a.tally.goodCount, b.tally.goodCount);
    EXPECT_EQ(a.tally.okCount, b.tally.okCount);
    EXPECT_EQ(a.tally.shownScore, b.tally.shownScore);
    EXPECT_EQ(a.tally.maxCombo, b.tally.maxCombo);
    EXPECT_EQ(a.tally.gauge, b.tally.gauge);
    EXPECT_EQ(a.hitErrors, b.hitErrors);
    EXPECT_EQ(a.judged, b.judged);
    EXPECT_EQ(a.end, b.end);
}

TEST(PlayRate, AScaledScriptIsJudgedAsTheUnscaledOneAtTheWrittenTempo) {
    for (const PlayMode mode : {PlayMode::Normal, PlayMode::Easy, PlayMode::Auto}) {
        std::optional<Tick> start;
        PlayAt(mode, NormalRate, NormalRate, NormalRate, &start);
        for (const std::int32_t rate : {50, 75, 150}) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", rate " +
                         std::to_string(rate));
            const Outcome reference = PlayAt(mode, NormalRate, NormalRate, rate, &start);
            if (mode != PlayMode::Auto) {
                // The script gives a mix of judgements, so the comparison tells them apart.
                EXPECT_GT(reference.tally.greatCount, 0);
                EXPECT_GT(reference.tally.goodCount, 0);
                EXPECT_GT(reference.tally.okCount, 0);
            }
            const Outcome scaled = PlayAt(mode, rate, rate, rate, &start);
            if (mode == PlayMode::Auto && rate > NormalRate) {
                // AUTO presses on the turn its note becomes due, which above 100 % may have a
                // song time one millisecond past the note's; the judgements stay the same.
                ASSERT_EQ(scaled.hitErrors.size(), reference.hitErrors.size());
                for (std::size_t i = 0; i < scaled.hitErrors.size(); ++i) {
                    EXPECT_GE(scaled.hitErrors[i], reference.hitErrors[i]);
                    EXPECT_LE(scaled.hitErrors[i], reference.hitErrors[i] + 1);
                }
                EXPECT_EQ(scaled.judged, reference.judged);
                EXPECT_EQ(scaled.tally.shownScore, reference.tally.shownScore);
                continue;
            }
            ExpectSame(scaled, reference);
            if (mode != PlayMode::Auto) {
                // The rate does move the judgement: the unscaled script misses its marks.
                EXPECT_NE(PlayAt(mode, rate, NormalRate, rate, &start).hitErrors,
                          reference.hitErrors);
            }
        }
    }
}

TEST(PlayRate, PositionsComeAtTheirSongTimeScaled) {
    for (const std::int32_t rate : {50, 75, 100, 150}) {
        SCOPED_TRACE(rate);
        PlayFixture f;
        f.session.playMode = PlayMode::Auto;
        f.session.playRate = rate;
        f.LoadStage(RateStage);
        std::vector<std::uint32_t> frames;  // real ms after the start tick, positions 1, 2, ...
        f.sim.SetFrameObserver([&](const SimFrame& frame) {
            if (frame.cause == FrameCause::Present && f.session.play.startTick &&
                f.session.play.clock.position == static_cast<int>(frames.size()) + 1) {
                frames.push_back(frame.tick - *f.session.play.startTick);
            }
        });
        f.sim.PressKey('Z', 20000, 20100);
        StartPlay(f.session);
        ASSERT_GE(frames.size(), 45U);
        for (const int position : {1, 2, 3, 40, 41, 45}) {
            EXPECT_EQ(frames[static_cast<std::size_t>(position - 1)],
                      static_cast<std::uint32_t>(RealMsOf(SongMsOf(position), rate)))
                << "position " << position;
        }
    }
}

TEST(PlayRate, TheMusicIsToldTheRateBeforeItStarts) {
    for (const std::int32_t rate : {75, 100, 150}) {
        SCOPED_TRACE(rate);
        PlayFixture f;
        f.session.playMode = PlayMode::Auto;
        f.session.playRate = rate;
        f.LoadStage(RateStage);
        f.sim.PressKey('Z', 20000, 20100);
        StartPlay(f.session);
        const std::vector<MusicCall>& calls = f.sim.MusicCalls();
        ASSERT_FALSE(calls.empty());
        if (rate == NormalRate) {
            // At the written tempo nothing of the start changes: the platform's rate is 100.
            EXPECT_EQ(calls[0].op, MusicOp::SetMidiMusic);
            for (const MusicCall& call : calls) {
                EXPECT_NE(call.op, MusicOp::SetMusicRate);
            }
        } else {
            ASSERT_GE(calls.size(), 2U);
            EXPECT_EQ(calls[0].op, MusicOp::SetMusicRate);
            EXPECT_EQ(calls[0].left, rate);
            EXPECT_EQ(calls[1].op, MusicOp::SetMidiMusic);
        }
    }
}

// Kept in the history with its rate; the records never make it a best (record_book_test).
TEST(PlayRate, APlayAtAnotherRateIsRecordedWithItsRate) {
    for (const std::int32_t rate : {50, 95, 100, 105, 150}) {
        PlayFixture f;
        f.session.playRate = rate;
        DecidePlayRecording(f.session, 0);
        EXPECT_EQ(f.session.records.currentPlay, Recording::On) << rate;
        EXPECT_EQ(BuildPlayRecord(f.session, PlayEnd::Finished, "id", "now").ratePercent, rate);
    }
}

}  // namespace
