/*
 * Tests the weak-spot analysis of recent plays. FindWeakSpots sums each measure's judgement counts
 * over the plays and names the measures with the most misses. WeakSection turns those measures
 * into a span to practise, and FormatWeakSpots prints the sums and the names. Each MeasureCounts
 * holds great, good, ok and miss counts in that order, as the printed header shows.
 */
#include "game/records/weak_spots.h"

#include <gtest/gtest.h>

namespace {

using records::MeasureCounts;
using records::MeasureSpan;
using M = MeasureCounts;

// Three plays of a five-measure chart, latest first: measure 4 (index 3) missed most, then
// measure 2; the latest play is shorter (it failed).
const records::RecentMeasures History = {
    {M{4, 0, 0, 0}, M{2, 1, 0, 1}, M{4, 0, 0, 0}},
    {M{4, 0, 0, 0}, M{1, 1, 1, 1}, M{4, 0, 0, 0}, M{0, 0, 1, 3}, M{2, 0, 0, 0}},
    {M{3, 1, 0, 0}, M{3, 0, 0, 1}, M{4, 0, 0, 0}, M{1, 0, 0, 2}, M{2, 0, 0, 0}},
};

TEST(WeakSpots, TheMeasuresAreSummedAndTheTwoMissedMostNamed) {
    const records::WeakSpots spots = records::FindWeakSpots(History);
    EXPECT_EQ(spots.plays, 3u);
    ASSERT_EQ(spots.measures.size(), 5u);
    // Index 0 sums greats 4+4+3=11 and goods 0+0+1=1; index 3 appears only in the two longer
    // plays, giving greats 0+1=1 and misses 3+2=5, so the shorter play adds nothing there.
    EXPECT_EQ(spots.measures[0], (M{11, 1, 0, 0}));
    EXPECT_EQ(spots.measures[1], (M{6, 2, 1, 3}));
    EXPECT_EQ(spots.measures[3], (M{1, 0, 1, 5}));
    // Ordered by misses, 5 before 3; the measures with no miss are not named.
    EXPECT_EQ(spots.weakest, (std::vector<std::size_t>{3, 1}));
    // Two measures apart: one section over both.
    EXPECT_EQ(records::WeakSection(spots), (MeasureSpan{1, 3}));
    // Measures are printed counting from 1, so index 3 appears as measure 4.
    EXPECT_EQ(records::FormatWeakSpots(spots),
              "last 3 plays\n"
              "MEASURE  GREAT   GOOD     OK   MISS\n"
              "      1     11      1      0      0\n"
              "      2      6      2      1      3\n"
              "      3     12      0      0      0\n"
              "      4      1      0      1      5\n"
              "      5      4      0      0      0\n"
              "weakest: measure 4 (5 misses) measure 2 (3 misses)\n");
}

TEST(WeakSpots, EqualMissesNameTheEarlierAndFarMeasuresPractiseTheWeakestAlone) {
    const records::RecentMeasures far = {{M{0, 0, 0, 2}, M{}, M{}, M{}, M{}, M{}, M{0, 0, 0, 2}}};
    const records::WeakSpots spots = records::FindWeakSpots(far);
    // Both measures have two misses, and the earlier index comes first; six measures apart,
    // WeakSection keeps only the weakest as the span 0 to 0.
    EXPECT_EQ(spots.weakest, (std::vector<std::size_t>{0, 6}));
    EXPECT_EQ(records::WeakSection(spots), (MeasureSpan{0, 0}));

    // A play without a miss names no measure and gives no section.
    const records::WeakSpots clean = records::FindWeakSpots({{M{4, 0, 0, 0}}});
    EXPECT_TRUE(clean.weakest.empty());
    EXPECT_EQ(records::WeakSection(clean), std::nullopt);
    EXPECT_NE(records::FormatWeakSpots(clean).find("weakest: none (no miss)"), std::string::npos);

    // No plays at all: a play count of zero and no section.
    const records::WeakSpots none = records::FindWeakSpots({});
    EXPECT_EQ(none.plays, 0u);
    EXPECT_EQ(records::WeakSection(none), std::nullopt);
}

}  // namespace
