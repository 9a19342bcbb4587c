// The timing offset moves the whole schedule: a key script shifted by the offset is judged
// exactly as the unshifted one without it, and the offset is kept by the preferences file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/screens/play_run.h"
#include "game/settings/preferences.h"
#include "tests/game/play_fixture.h"

namespace {

// 120 BPM: a position every 125 ms, GREAT up to 70 ms after a note. The notes begin 2 s in, so
// even an offset of -300 ms has caught up before the first of them.
constexpr const char* OffsetStage =
    "Offset,,,,,,,120,1,,,0,120,"
    "----------------Z-X-C-V-B-ZXCVB-ZZXXCCVVBB-Z-X---C-----V---B----Z---------";

struct Tap {
    int position;  // of the note aimed at
    int lane;      // 1..5
    int error;     // ms after the note's time
};

// Early, on time, late, at the GREAT bound, a late OK from the step after, and notes let go.
constexpr Tap Taps[] = {
    {16, 1, 0},   {18, 2, 30},  {20, 3, 69}, {22, 4, 70},  {24, 5, -40}, {26, 1, -100},
    {27, 2, 10},  {28, 3, 140}, {30, 5, 5},  {32, 1, -5},  {33, 1, 80},  {35, 2, 45},
    {37, 3, 200}, {40, 5, -60}, {43, 1, 20}, {45, 2, 124}, {51, 4, 15},  {55, 5, -20},
};

struct Outcome {
    PlayTally tally;
    std::vector<std::int32_t> hitErrors;
    std::vector<std::pair<int, int>> judged;  // judgement and position, in order
    EndReason end = EndReason::Running;
};

struct Recorder : PlayObserver {
    std::vector<std::pair<int, int>> judged;
    void NoteJudged(const PlayState&, const JudgedNote& note) override {
        judged.emplace_back(static_cast<int>(note.judgement), note.position);
    }
};

// Plays the stage through StartPlay with the taps shifted by shiftMs, the offset set to
// offsetMs; the result screen is left by a late press of lane 1's key.
Outcome PlayWith(PlayMode mode, int offsetMs, int shiftMs, std::optional<Tick>* startTick) {
    PlayFixture f;
    Recorder recorder;
    f.session.playObserver = &recorder;
    f.session.playMode = mode;
    f.session.preferences.values.offsetMs = offsetMs;
    f.LoadStage(OffsetStage);
    // The set-up takes the same virtual time in every run; a first run without keys tells it.
    const Tick start = startTick->value_or(0);
    if (startTick->has_value()) {
        for (const Tap& tap : Taps) {
            const auto at = static_cast<Tick>(static_cast<std::int64_t>(start) +
                                              tap.position * 125 + tap.error + shiftMs);
            f.sim.PressKey(std::string("ZXCVB")[static_cast<std::size_t>(tap.lane - 1)], at,
                           at + 30);
        }
    }
    f.sim.PressKey('Z', start + 30000, start + 30100);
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

TEST(TimingOffset, AShiftedScriptWithTheOffsetIsJudgedAsTheUnshiftedOneWithout) {
    const PlayMode modes[] = {PlayMode::Normal, PlayMode::Easy, PlayMode::Auto};
    const int offsets[] = {-300, -17, 0, 45, 300};
    for (const PlayMode mode : modes) {
        std::optional<Tick> start;
        PlayWith(mode, 0, 0, &start);
        const Outcome reference = PlayWith(mode, 0, 0, &start);
        // The script itself gives a mix of judgements, so the comparison can tell them apart.
        if (mode != PlayMode::Auto) {
            EXPECT_GT(reference.tally.greatCount, 0);
            EXPECT_GT(reference.tally.goodCount, 0);
            EXPECT_GT(reference.tally.okCount, 0);
        }
        for (const int offset : offsets) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", offset " +
                         std::to_string(offset));
            ExpectSame(PlayWith(mode, offset, offset, &start), reference);
            if (offset != 0 && mode != PlayMode::Auto) {
                // The offset does move the judgement: the unshifted script now misses its marks.
                EXPECT_NE(PlayWith(mode, offset, 0, &start).hitErrors, reference.hitErrors);
            }
        }
    }
}

TEST(TimingOffset, ThePlayfieldMovesWithTheJudgement) {
    for (const int offset : {-17, 0, 45}) {
        SCOPED_TRACE(offset);
        PlayFixture f;
        f.session.playMode = PlayMode::Auto;
        f.session.preferences.values.offsetMs = offset;
        f.LoadStage(OffsetStage);
        std::vector<std::uint32_t> firstFrames;
        f.sim.SetFrameObserver([&](const SimFrame& frame) {
            if (frame.cause == FrameCause::Present && f.session.play.startTick &&
                firstFrames.size() < 3) {
                firstFrames.push_back(frame.tick - *f.session.play.startTick);
            }
        });
        f.sim.PressKey('Z', 40000, 40100);
        StartPlay(f.session);
        // Positions 1, 2, 3 are shown a step apart, the offset after the music's schedule.
        ASSERT_EQ(firstFrames.size(), 3u);
        if (offset >= 0) {
            EXPECT_EQ(firstFrames[0], static_cast<std::uint32_t>(125 + offset));
            EXPECT_EQ(firstFrames[1], static_cast<std::uint32_t>(250 + offset));
        } else {
            EXPECT_EQ(firstFrames[1], static_cast<std::uint32_t>(250 + offset));
            EXPECT_EQ(firstFrames[2], static_cast<std::uint32_t>(375 + offset));
        }
    }
}

TEST(TimingOffset, TheFileKeepsItWithinItsRange) {
    const struct {
        const char* line;
        int offset;
        bool problem;
    } cases[] = {
        {"offset_ms = 45", 45, false},        {"offset_ms = -300", -300, false},
        {"offset_ms = 300", 300, false},      {"offset_ms = 301", 0, true},
        {"offset_ms = -301", 0, true},        {"offset_ms = +5", 0, true},
        {"offset_ms = 99999999999", 0, true}, {"offset_ms = ", 0, true},
        {"offset_ms = 1.5", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const LoadedPreferences loaded = ReadPreferencesText(c.line);
        EXPECT_EQ(loaded.values.offsetMs, c.offset);
        EXPECT_EQ(!loaded.problems.empty(), c.problem);
    }
    EXPECT_EQ(Preferences{}.offsetMs, 0);
}

}  // namespace
