#include "game/play/song_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/play/judgement.h"
#include "game/play/play_timing.h"

namespace {

std::vector<std::int32_t> AllRates() {
    std::vector<std::int32_t> rates;
    for (std::int32_t r = MinRate; r <= MaxRate; r += RateStep) {
        rates.push_back(r);
    }
    return rates;
}

TEST(PlayRate, TheRangeInStepsOfFive) {
    for (const std::int32_t r : {50, 55, 75, 100, 145, 150}) {
        EXPECT_TRUE(IsPlayRate(r)) << r;
    }
    for (const std::int32_t r : {0, -100, 45, 49, 51, 99, 101, 155, 200, 1000}) {
        EXPECT_FALSE(IsPlayRate(r)) << r;
    }
    EXPECT_EQ(AllRates().size(), 21U);
}

// SongMsAfter and RealMsOf answer the same question from both sides, for negative times (a
// play whose offset puts its first position after the start tick) as for positive ones.
TEST(SongClock, RealAndSongTimeAgreeOnEveryMillisecond) {
    for (const std::int32_t r : AllRates()) {
        SCOPED_TRACE(r);
        for (std::int64_t s = -400; s <= 400; ++s) {
            const std::int64_t first = RealMsOf(s, r);
            ASSERT_GE(SongMsAfter(first, r), s);
            ASSERT_LT(SongMsAfter(first - 1, r), s);
        }
        for (std::int64_t real = -400; real <= 400; ++real) {
            ASSERT_LE(SongMsAfter(real, r), SongMsAfter(real + 1, r));
        }
    }
}

TEST(SongClock, AtTheWrittenTempoSongTimeIsRealTime) {
    for (const std::int64_t t : {-300LL, -1LL, 0LL, 1LL, 125LL, 4000000000LL}) {
        EXPECT_EQ(SongMsAfter(t, NormalRate), t);
        EXPECT_EQ(RealMsOf(t, NormalRate), t);
    }
    for (const Tick anchor : {Tick{0}, Tick{12345}, Tick{0xFFFFFF00}}) {
        const SongClock clock{.anchor = anchor, .percent = NormalRate};
        for (const Tick d : {Tick{0}, Tick{1}, Tick{300}, Tick{0xFFFFFFFF}}) {
            EXPECT_EQ(SongTick(clock, anchor + d), anchor + d);
        }
    }
}

// A key at song time t comes, at rate R, at real time RealMsOf(t, R): its song time is t again
// at every rate up to 100, where a real millisecond is at most one song millisecond. Above 100
// a real millisecond covers more, and the song times that are a whole real millisecond's are
// the ones kept exactly.
TEST(SongClock, ScaledTimesLandOnTheirSongTime) {
    for (const std::int32_t r : AllRates()) {
        SCOPED_TRACE(r);
        for (std::int64_t t = 0; t <= 3000; ++t) {
            if (r <= NormalRate) {
                ASSERT_EQ(SongMsAfter(RealMsOf(t, r), r), t);
            }
            if (t * NormalRate % r == 0) {
                ASSERT_EQ(RealMsOf(t, r), t * NormalRate / r);
                ASSERT_EQ(SongMsAfter(t * NormalRate / r, r), t);
            }
        }
    }
    // At 150 % the song time 2 falls between the real milliseconds 1 (1.5) and 2 (3).
    EXPECT_EQ(SongMsAfter(1, 150), 1);
    EXPECT_EQ(SongMsAfter(2, 150), 3);
    EXPECT_EQ(RealMsOf(2, 150), 2);
}

TEST(SongClock, TicksRunFromTheAnchorAtTheRateAcrossTheWrap) {
    const SongClock slow{.anchor = 0xFFFFFFF0, .percent = 75};
    EXPECT_EQ(SongTick(slow, 0xFFFFFFF0), 0xFFFFFFF0U);
    EXPECT_EQ(SongTick(slow, 0xFFFFFFF0 + 16), 0xFFFFFFF0U + 12);  // past the wrap: 0x0
    EXPECT_EQ(SongTick(slow, 0xFFFFFFF0 + 400), 0xFFFFFFF0U + 300);
    // Before the anchor (a positive offset): floored towards earlier song time.
    EXPECT_EQ(SongTick(slow, 0xFFFFFFF0 - 1), 0xFFFFFFF0U - 1);
    EXPECT_EQ(SongTick(slow, 0xFFFFFFF0 - 4), 0xFFFFFFF0U - 3);
    EXPECT_EQ(SongTick(slow, 0xFFFFFFF0 - 5), 0xFFFFFFF0U - 4);
    const SongClock fast{.anchor = 1000, .percent = 150};
    EXPECT_EQ(SongTick(fast, 1000 + 200), 1000U + 300);
    EXPECT_EQ(SongTick(fast, 1000 - 1), 1000U - 2);
}

// The judgement windows' borders, in song time: a press at the real tick the scaled key
// script has for song time t is judged as a press at t at 100 %, on both sides of each border.
TEST(SongClock, PressesAtScaledTimesJudgeAsAtTheWrittenTempo) {
    constexpr Tick Anchor = 50000;
    constexpr int Position = 10;
    // 120 BPM: steps of 125 ms, GREAT window 70 ms; the note at the current position's start
    // and one at the next position's.
    const auto judge = [](std::int32_t rate, std::int64_t songMs, int noteOffset) {
        PlayState play;
        ApplyBpm(play.clock, 120);
        play.clock.position = Position;
        play.clock.stepStart = Anchor;
        play.song = SongClock{.anchor = Anchor, .percent = rate};
        play.lanes.cells[Position + noteOffset] = 3;
        play.input.pressedLane = 3;
        const Tick real = Anchor + static_cast<Tick>(RealMsOf(songMs, rate));
        return JudgeTurn(play, PlayMode::Normal, SongTick(play.song, real)).press;
    };
    struct Border {
        std::int64_t songMs;
        int noteOffset;
    };
    // GREAT below 70 after the note; GOOD from 125 - 70 = 55 into the step before the next.
    const Border borders[] = {{0, 0},  {69, 0}, {70, 0}, {71, 0}, {124, 0},
                              {54, 1}, {55, 1}, {56, 1}, {0, 1},  {124, 1}};
    for (const std::int32_t r : AllRates()) {
        for (const Border& b : borders) {
            if (r > NormalRate && b.songMs * NormalRate % r != 0) {
                continue;  // no real millisecond has this song time
            }
            SCOPED_TRACE(testing::Message()
                         << r << " % at " << b.songMs << " ms, note " << b.noteOffset);
            const auto atRate = judge(r, b.songMs, b.noteOffset);
            const auto written = judge(NormalRate, b.songMs, b.noteOffset);
            ASSERT_TRUE(written.has_value());
            ASSERT_TRUE(atRate.has_value());
            EXPECT_EQ(atRate->judgement, written->judgement);
        }
    }
    // The borders themselves are the windows' at 100 %.
    EXPECT_EQ(judge(NormalRate, 69, 0)->judgement, Judgement::Great);
    EXPECT_EQ(judge(NormalRate, 70, 0)->judgement, Judgement::Good);
    EXPECT_EQ(judge(NormalRate, 55, 1)->judgement, Judgement::Ok);
    EXPECT_EQ(judge(NormalRate, 56, 1)->judgement, Judgement::Good);
    // At 75 % the GREAT window is 70 song ms, 93⅓ real ms: real 93 is GREAT, real 94 not.
    EXPECT_EQ(SongMsAfter(93, 75), 69);
    EXPECT_EQ(SongMsAfter(94, 75), 70);
}

}  // namespace
