/*
 * Checks how figures are turned into screen text: numbers right-aligned in seven characters,
 * milliseconds signed with a plus when late and a minus when early and left bare at zero, and each
 * rank padded to three characters with a single letter in the middle.
 */
#include "game/screens/figure_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SevenWide, RightAlignsInSevenCharacters) {
    EXPECT_EQ(SevenWide(0), "      0");
    EXPECT_EQ(SevenWide(58), "     58");
    EXPECT_EQ(SevenWide(2401200), "2401200");
}

TEST(SignedMs, EarlyNegativeLatePlusAndZeroBare) {
    EXPECT_EQ(SignedMs(12), "+12ms");
    EXPECT_EQ(SignedMs(-7), "-7ms");
    EXPECT_EQ(SignedMs(0), "0ms");
}

// The result screen's and tovar-replay's rank: always three characters, a single letter centred.
TEST(RankText, EveryRankInThreeCharacters) {
    const struct {
        Rank rank;
        const char* text;
    } cases[] = {
        {Rank::Max, "MAX"}, {Rank::SSS, "SSS"}, {Rank::SS, "SS "}, {Rank::S, " S "},
        {Rank::AAA, "AAA"}, {Rank::AA, "AA "},  {Rank::A, " A "},  {Rank::B, " B "},
        {Rank::C, " C "},   {Rank::D, " D "},   {Rank::E, " E "},  {Rank::F, " F "},
    };
    for (const auto& c : cases) {
        // The rank's letters are streamed only on a failure, to name the case that failed.
        EXPECT_EQ(RankText(c.rank), c.text) << RankLetters(c.rank);
    }
}

}  // namespace
