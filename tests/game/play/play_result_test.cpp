#include "game/play/play_result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RankFor, EveryBound) {
    const struct {
        std::int32_t rankValue;
        const char* letters;
    } cases[] = {
        {200, "MAX"}, {190, "MAX"}, {189, "SSS"}, {185, "SSS"}, {184, "SS "}, {180, "SS "},
        {179, " S "}, {175, " S "}, {174, "AAA"}, {170, "AAA"}, {169, "AA "}, {160, "AA "},
        {159, " A "}, {150, " A "}, {149, " B "}, {130, " B "}, {129, " C "}, {100, " C "},
        {99, " D "},  {70, " D "},  {69, " E "},  {40, " E "},  {39, " F "},  {0, " F "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RankFor(c.rankValue), c.letters) << c.rankValue;
    }
}

PlayTally Tally(int great, int good, int ok) {
    PlayTally tally;
    tally.greatCount = static_cast<std::int16_t>(great);
    tally.goodCount = static_cast<std::int16_t>(good);
    tally.okCount = static_cast<std::int16_t>(ok);
    return tally;
}

TEST(FiguresFor, ResultExamples) {
    const struct {
        int notes, great, good, ok;
        std::int32_t bad, ratio, rankValue;
        const char* rank;
    } cases[] = {
        {100, 100, 0, 0, 0, 100, 200, "MAX"}, {100, 95, 5, 0, 0, 95, 195, "MAX"},
        {100, 90, 0, 10, 0, 90, 180, "SS "},  {100, 89, 0, 11, 0, 89, 178, " S "},
        {100, 0, 100, 0, 0, 0, 100, " C "},   {100, 0, 99, 0, 1, 0, 99, " D "},
        {100, 20, 0, 0, 80, 20, 40, " E "},   {100, 19, 0, 0, 81, 19, 38, " F "},
        {50, 29, 0, 0, 21, 58, 116, " C "},  // 5800 / 50 is exactly 58, no rounding down to 57
        {3, 1, 0, 0, 2, 33, 66, " E "},       {9, 8, 0, 0, 1, 88, 177, " S "},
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

TEST(FiguresFor, AChartWithoutNotesHasRatioZeroAndRankF) {
    const PlayFigures figures = FiguresFor(PlayTally{}, 0);
    EXPECT_EQ(figures.badCount, 0);
    EXPECT_EQ(figures.greatRatio, 0);
    EXPECT_EQ(figures.rankValue, 0);
    EXPECT_EQ(figures.rank, " F ");
}

TEST(FiguresFor, TheLargestChartStaysExact) {
    // 2001 notes all GREAT: 2 × 2001 × 100 does not overflow and gives exactly 200.
    const PlayFigures figures = FiguresFor(Tally(2001, 0, 0), 2001);
    EXPECT_EQ(figures.greatRatio, 100);
    EXPECT_EQ(figures.rankValue, 200);
}

}  // namespace
