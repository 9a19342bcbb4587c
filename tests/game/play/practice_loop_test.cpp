// A practice section's positions in a chart, its steps on the select screen and the tally over
// the passes.
#include "game/play/practice_loop.h"

#include <gtest/gtest.h>

namespace {

TEST(PracticeLoop, ASectionsPositionsWithItsLeadIn) {
    const struct {
        PracticeSection section;
        int positionCount;
        PracticeSpan span;
    } cases[] = {
        {{2, 3}, 200, {.leadIn = 16, .first = 32, .end = 64, .passEnd = 67}},
        // From the chart's first measure there is no measure before it to lead in with.
        {{0, 0}, 200, {.leadIn = 0, .first = 0, .end = 16, .passEnd = 19}},
        // The chart's end cuts the section and the time after it.
        {{2, 9}, 70, {.leadIn = 16, .first = 32, .end = 70, .passEnd = 70}},
        {{3, 3}, 62, {.leadIn = 32, .first = 48, .end = 62, .passEnd = 62}},
        // A section past the chart's end is its last measure.
        {{20, 30}, 70, {.leadIn = 48, .first = 64, .end = 70, .passEnd = 70}},
        // Hand-made values far out of range.
        {{-5, -1}, 40, {.leadIn = 0, .first = 0, .end = 16, .passEnd = 19}},
        {{5, 2}, 200, {.leadIn = 64, .first = 80, .end = 96, .passEnd = 99}},
        {{0, 125}, 0, {.leadIn = 0, .first = 0, .end = 0, .passEnd = 0}},
        {{0, 0}, 1'000'000, {.leadIn = 0, .first = 0, .end = 16, .passEnd = 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section.firstMeasure << "-" << c.section.lastMeasure
                                        << " of " << c.positionCount);
        const PracticeSpan span = SpanOfSection(c.section, c.positionCount);
        EXPECT_EQ(span.leadIn, c.span.leadIn);
        EXPECT_EQ(span.first, c.span.first);
        EXPECT_EQ(span.end, c.span.end);
        EXPECT_EQ(span.passEnd, c.span.passEnd);
    }
}

TEST(PracticeLoop, TheSelectScreensStepsKeepTheSectionWhole) {
    using enum SectionEnd;
    using enum MeasureStep;
    const struct {
        PracticeSection from;
        SectionEnd end;
        MeasureStep step;
        PracticeSection to;
    } cases[] = {
        {{2, 5}, First, Later, {3, 5}},
        {{5, 5}, First, Later, {6, 6}},  // the last measure follows the first
        {{0, 5}, First, Earlier, {0, 5}},
        {{2, 5}, Last, Earlier, {2, 4}},
        {{2, 2}, Last, Earlier, {1, 1}},  // the first measure follows the last
        {{0, 0}, Last, Earlier, {0, 0}},
        {{0, LastPossibleMeasure}, Last, Later, {0, LastPossibleMeasure}},
        {{LastPossibleMeasure, LastPossibleMeasure},
         First,
         Later,
         {LastPossibleMeasure, LastPossibleMeasure}},
    };
    for (const auto& c : cases) {
        const PracticeSection to = StepSection(c.from, c.end, c.step);
        EXPECT_EQ(to.firstMeasure, c.to.firstMeasure);
        EXPECT_EQ(to.lastMeasure, c.to.lastMeasure);
    }
}

TEST(PracticeLoop, ThePassesAddUpAndNeverWrap) {
    PracticePasses passes;
    passes.sectionNotes = 10;
    AddPass(passes, PlayTally{.shownScore = 500, .maxCombo = 4, .greatCount = 6, .goodCount = 2},
            {3, -4});
    AddPass(passes, PlayTally{.shownScore = 900, .maxCombo = 9, .greatCount = 9, .okCount = 1},
            {7});
    EXPECT_EQ(passes.hitErrors, (std::vector<std::int32_t>{3, -4, 7}));
    EXPECT_EQ(passes.passes, 2);
    EXPECT_EQ(passes.total.shownScore, 1400);
    EXPECT_EQ(passes.total.greatCount, 15);
    EXPECT_EQ(passes.total.goodCount, 2);
    EXPECT_EQ(passes.total.okCount, 1);
    EXPECT_EQ(passes.total.maxCombo, 9);
    EXPECT_EQ(passes.lastPass->greatCount, 9);
    EXPECT_EQ(BadOfPass(*passes.lastPass, passes.sectionNotes), 0);
    EXPECT_EQ(BadOfPass(PlayTally{.greatCount = 6, .goodCount = 2}, 10), 2);
    for (int i = 0; i < 5000; ++i) {
        AddPass(passes, PlayTally{.shownScore = 1'000'000, .greatCount = 10}, {});
    }
    EXPECT_EQ(passes.total.greatCount, INT16_MAX);
    EXPECT_EQ(passes.total.shownScore, INT32_MAX);
}

}  // namespace
