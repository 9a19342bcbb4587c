// The play's schedule starts when the music's first sample is heard, as the platform reports it:
// every position, frame and judgement moves with that delay, and a delay of 0 changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/screens/play_run.h"
#include "tests/game/play_fixture.h"

namespace {

constexpr std::uint32_t StepMs = 125;  // one position at 120 BPM

struct OnsetPlay : PlayFixture {
    std::optional<std::uint32_t> firstFrameTick;

    OnsetPlay(const std::string& music, std::int32_t delay) {
        sim.SetMusicOnsetDelay(delay);
        // One note, on position 2: a press during position 1 can be early for it.
        LoadStage("Title,Sub,,," + music + ",,,120,1,,,0,120,--Z--");
        sim.SetFrameObserver([this](const SimFrame& frame) {
            if (frame.cause == FrameCause::Present && session.play.startTick && !firstFrameTick &&
                frame.tick >= *session.play.startTick) {
                firstFrameTick = frame.tick;
            }
        });
    }

    // A press of lane 1 at the tick, then taps that end the result screen.
    PlayOutcome PlayPressingAt(std::uint32_t tick) {
        sim.PressKey('Z', tick, tick + 20);
        for (std::uint32_t t = tick + 3000; t <= tick + 12000; t += 1000) {
            sim.PressKey('Z', t, t + 50);
        }
        return StartPlay(session);
    }
};

struct Onset {
    const char* music;
    std::int32_t delay;
};

class MusicOnsetTest : public testing::TestWithParam<Onset> {
  protected:
    // The start tick of the same play on a platform whose music is heard where it starts.
    static std::uint32_t StartWithoutDelay(const std::string& music) {
        OnsetPlay play(music, 0);
        EXPECT_EQ(play.PlayPressingAt(100000), PlayOutcome::Played);
        return play.session.play.startTick.value_or(0);
    }
};

TEST_P(MusicOnsetTest, TheScheduleStartsWhereTheMusicIsHeard) {
    const Onset onset = GetParam();
    const std::uint32_t plain = StartWithoutDelay(onset.music);
    ASSERT_GT(plain, 0u);
    const std::uint32_t heard = plain + static_cast<std::uint32_t>(onset.delay);

    // On the note's time, shifted by the delay: GREAT; position 1 is drawn a step after it.
    OnsetPlay onTime(onset.music, onset.delay);
    ASSERT_EQ(onTime.PlayPressingAt(heard + 2 * StepMs), PlayOutcome::Played);
    EXPECT_EQ(onTime.session.play.startTick, heard);
    EXPECT_EQ(onTime.firstFrameTick, heard + StepMs);
    EXPECT_EQ(onTime.session.play.tally.greatCount, 1);
    EXPECT_EQ(onTime.session.play.tally.goodCount, 0);

    // A millisecond before it is early: GOOD.
    OnsetPlay early(onset.music, onset.delay);
    ASSERT_EQ(early.PlayPressingAt(heard + 2 * StepMs - 1), PlayOutcome::Played);
    EXPECT_EQ(early.session.play.tally.greatCount, 0);
    EXPECT_EQ(early.session.play.tally.goodCount, 1);
}

INSTANTIATE_TEST_SUITE_P(MidiAndMp3, MusicOnsetTest,
                         testing::Values(Onset{"tone.mid", 0}, Onset{"tone.mid", 17},
                                         Onset{"tone.mid", 300}, Onset{"tone.mid", -40},
                                         Onset{"tone.mp3", 0}, Onset{"tone.mp3", 25},
                                         Onset{"tone.mp3", -3}));

}  // namespace
