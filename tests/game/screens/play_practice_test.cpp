// The practice loop: passes of the section with a measure of lead-in until Escape, each pass
// from the section's notes alone, the gauge never failing, never recorded; at a rate, a script
// scaled by 100/R judges every pass exactly as the unscaled one at 100 %.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/play/song_clock.h"
#include "game/screens/play_run.h"
#include "game/screens/playfield.h"
#include "game/screens/record_keeping.h"
#include "tests/game/play_fixture.h"

namespace {

// 120 BPM throughout: a position every 125 ms. Measure 0 has a note the lead-in must not play,
// measures 1 and 2 hold the section's 8 notes, measure 3 one more that is no part of it.
constexpr const char* PracticeStage =
    "Practice,,,,tone.mid,,,120,1,,,0,120,"
    "----Z-----------Z---X---C---V---B---Z---X---C-------------B--------------------";

constexpr PracticeSection Section{.firstMeasure = 1, .lastMeasure = 2};
constexpr int SectionNotes = 8;
// A pass runs from position 0 (the lead-in) to 51 (three positions after the section).
constexpr std::int64_t PassSongMs = 51 * 125;

struct Tap {
    int position;
    int lane;
    int error;
};
// Judgements of every kind, the same in every pass; positions 28 and 36 let go.
constexpr Tap Taps[] = {{16, 1, 0},   {20, 2, 30},  {24, 3, 69},
                        {32, 5, -40}, {40, 2, 120}, {44, 3, 9}};

struct Outcome {
    PracticePasses passes;
    EndReason end = EndReason::Running;
    Recording recording = Recording::On;
    std::vector<std::string> notes;
};

// The first pass's start tick: each pass takes its own.
struct FirstStart : PlayObserver {
    std::optional<Tick> tick;
    void TurnStarted(const PlayState& play) override {
        if (!tick) {
            tick = play.startTick;
        }
    }
};

Outcome Practise(PlayMode mode, std::int32_t rate, int passes, bool tap,
                 std::optional<Tick>& start) {
    PlayFixture f;
    FirstStart first;
    f.session.playObserver = &first;
    f.session.playMode = mode;
    f.session.playRate = rate;
    f.session.practice = Section;
    f.LoadStage(PracticeStage);
    const Tick at = start.value_or(0);
    const auto real = [&](std::int64_t song) {
        return at + static_cast<Tick>(RealMsOf(song, rate));
    };
    if (start && tap) {
        for (int pass = 0; pass < passes + 1; ++pass) {
            for (const Tap& t : Taps) {
                const std::int64_t song = pass * PassSongMs + t.position * 125 + t.error;
                f.sim.PressKey(std::string("ZXCVB")[static_cast<std::size_t>(t.lane - 1)],
                               real(song), real(song + 30));
            }
        }
    }
    // Escape in the middle of the pass after the last one counted.
    f.sim.PressKey(Vk::Escape, real(passes * PassSongMs + 3000), real(passes * PassSongMs + 3100));
    EXPECT_EQ(StartPlay(f.session), PlayOutcome::Played);
    if (!start) {
        start = first.tick;
    }
    EXPECT_EQ(first.tick, start) << "the set-up's length changed";
    Outcome outcome{f.session.practicePasses,
                    f.session.play.clock.endReason,
                    f.session.records.currentPlay,
                    {}};
    for (const SimText& text : f.sim.Texts()) {
        if (text.onWindow && text.text.starts_with("PASS ")) {
            if (outcome.notes.empty() || outcome.notes.back() != text.text) {
                outcome.notes.push_back(text.text);
            }
        }
    }
    return outcome;
}

TEST(PracticeLoop, PassesRepeatTheSectionUntilEscape) {
    std::optional<Tick> start;
    Practise(PlayMode::Auto, NormalRate, 3, false, start);
    const Outcome automatic = Practise(PlayMode::Auto, NormalRate, 3, false, start);
    EXPECT_EQ(automatic.end, EndReason::Quit);
    EXPECT_EQ(automatic.passes.passes, 3);
    EXPECT_EQ(automatic.passes.sectionNotes, SectionNotes);
    EXPECT_EQ(automatic.passes.total.greatCount, 3 * SectionNotes);
    EXPECT_EQ(automatic.recording, Recording::Off);
    // Each pass shows its tally during the next.
    EXPECT_EQ(automatic.notes, (std::vector<std::string>{"PASS 1  GREAT 8 GOOD 0 OK 0 BAD 0",
                                                         "PASS 2  GREAT 8 GOOD 0 OK 0 BAD 0",
                                                         "PASS 3  GREAT 8 GOOD 0 OK 0 BAD 0"}));
}

TEST(PracticeLoop, TheGaugeNeverFailsAndNothingIsRecorded) {
    std::optional<Tick> start;
    Practise(PlayMode::Normal, NormalRate, 4, false, start);
    const Outcome missed = Practise(PlayMode::Normal, NormalRate, 4, false, start);
    EXPECT_EQ(missed.end, EndReason::Quit);
    EXPECT_EQ(missed.passes.passes, 4);
    EXPECT_EQ(missed.passes.total.greatCount, 0);
    EXPECT_EQ(missed.passes.lastPass->gauge, 0);
    EXPECT_EQ(missed.recording, Recording::Off);
}

TEST(PracticeLoop, AScaledScriptJudgesEveryPassAsAtTheWrittenTempo) {
    std::optional<Tick> start;
    Practise(PlayMode::Normal, NormalRate, 3, true, start);
    const Outcome plain = Practise(PlayMode::Normal, NormalRate, 3, true, start);
    ASSERT_EQ(plain.passes.passes, 3);
    const PlayTally& tally = plain.passes.total;
    ASSERT_GT(tally.greatCount, 0);
    ASSERT_GT(tally.goodCount + tally.okCount, 0) << "no mix of judgements";
    EXPECT_EQ(tally.greatCount + tally.goodCount + tally.okCount, 3 * std::ssize(Taps));
    for (const std::int32_t rate : {50, 75}) {
        SCOPED_TRACE(rate);
        const Outcome slow = Practise(PlayMode::Normal, rate, 3, true, start);
        EXPECT_EQ(slow.passes.passes, 3);
        EXPECT_EQ(slow.passes.total.greatCount, tally.greatCount);
        EXPECT_EQ(slow.passes.total.goodCount, tally.goodCount);
        EXPECT_EQ(slow.passes.total.okCount, tally.okCount);
        EXPECT_EQ(slow.passes.total.shownScore, tally.shownScore);
        EXPECT_EQ(slow.passes.total.maxCombo, tally.maxCombo);
        EXPECT_EQ(slow.notes, plain.notes);
    }
}

}  // namespace
