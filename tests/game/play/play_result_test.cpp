/*
 * Checks the results arithmetic. RankFor maps a rank value from 0 to 200 to a rank, and
 * RankLetters gives that rank's letters. FiguresFor derives the bad count, GREAT ratio and rank
 * value from a tally and a chart's note count.
 */
#include "game/play/play_result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each rank starts at its lower bound: 190 MAX, 185 SSS, 180 SS, 175 S, 170 AAA, 160 AA, 150 A,
// 130 B, 100 C, 70 D, 40 E, and anything lower is F.
TEST(RankFor, EveryBound) {
    const struct {
        std::int32_t rankValue;
        Rank rank;
        const char* letters;
    } cases[] = {
        {200, Rank::Max, "MAX"}, {190, Rank::Max, "MAX"}, {189, Rank::SSS, "SSS"},
        {185, Rank::SSS, "SSS"}, {184, Rank::SS, "SS"},   {180, Rank::SS, "SS"},
        {179, Rank::S, "S"},     {175, Rank::S, "S"},     {174, Rank::AAA, "AAA"},
        {170, Rank::AAA, "AAA"}, {169, Rank::AA, "AA"},   {160, Rank::AA, "AA"},
        {159, Rank::A, "A"},     {150, Rank::A, "A"},     {149, Rank::B, "B"},
        {130, Rank::B, "B"},     {129, Rank::C, "C"},     {100, Rank::C, "C"},
        {99, Rank::D, "D"},      {70, Rank::D, "D"},      {69, Rank::E, "E"},
        {40, Rank::E, "E"},      {39, Rank::F, "F"},      {0, Rank::F, "F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankFor(c.rankValue), c.rank) << c.rankValue;
        EXPECT_EQ(RankLetters(RankFor(c.rankValue)), c.letters) << c.rankValue;
    }
}

// Builds a tally with only the three hit counts set.
PlayTally Tally(int great, int good, int ok) {
    PlayTally tally;
    tally.greatCount = static_cast<std::int16_t>(great);
    tally.goodCount = static_cast<std::int16_t>(good);
    tally.okCount = static_cast<std::int16_t>(ok);
    return tally;
}

// The expected values fit bad = notes − GREAT − GOOD − OK, ratio = GREAT × 100 / notes and rank
// value = (2 × GREAT + GOOD) × 100 / notes, both rounded down. So 8 of 9 gives ratio 88 and 1600 /
// 9 = 177, an S. OK adds nothing, so 90 GREAT and 10 OK give 180.
TEST(FiguresFor, ResultExamples) {
    const struct {
        int notes, great, good, ok;
        std::int32_t bad, ratio, rankValue;
        Rank rank;
    } cases[] = {
        {100, 100, 0, 0, 0, 100, 200, Rank::Max}, {100, 95, 5, 0, 0, 95, 195, Rank::Max},
        {100, 90, 0, 10, 0, 90, 180, Rank::SS},   {100, 89, 0, 11, 0, 89, 178, Rank::S},
        {100, 0, 100, 0, 0, 0, 100, Rank::C},     {100, 0, 99, 0, 1, 0, 99, Rank::D},
        {100, 20, 0, 0, 80, 20, 40, Rank::E},     {100, 19, 0, 0, 81, 19, 38, Rank::F},
        {50, 29, 0, 0, 21, 58, 116, Rank::C},  // 5800 / 50 is exactly 58, no rounding down to 57
        {3, 1, 0, 0, 2, 33, 66, Rank::E},         {9, 8, 0, 0, 1, 88, 177, Rank::S},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.notes) + " notes, " + std::to_string(c.great) + " great");
        const PlayFigures figures = FiguresFor(Tally(c.great, c.good, c.ok), c.notes);
        EXPECT_EQ(figures.badCount, c.bad);
        EXPECT_EQ(figures.greatRatio, c.ratio);
        EXPECT_EQ(figures.rankValue, c.rankValue);
        EXPECT_EQ(figures.rank, c.rank);
    }
}

// With no notes, every figure is 0 and the rank is F.
TEST(FiguresFor, AChartWithoutNotesHasRatioZeroAndRankF) {
    const PlayFigures figures = FiguresFor(PlayTally{}, 0);
    EXPECT_EQ(figures.badCount, 0);
    EXPECT_EQ(figures.greatRatio, 0);
    EXPECT_EQ(figures.rankValue, 0);
    EXPECT_EQ(figures.rank, Rank::F);
}

TEST(FiguresFor, TheLargestChartStaysExact) {
    // 2001 notes all GREAT: 2 × 2001 × 100 does not overflow and gives exactly 200.
    const PlayFigures figures = FiguresFor(Tally(2001, 0, 0), 2001);
    EXPECT_EQ(figures.greatRatio, 100);
    EXPECT_EQ(figures.rankValue, 200);
}

}  // namespace
