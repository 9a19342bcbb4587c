// The scroll time's steps, its range and its text.
#include "game/play/scroll_speed.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollSpeed, StepsStayOnTheGridAndInTheRange) {
    const struct {
        std::int32_t from;
        ScrollStep step;
        std::int32_t measureMs;
        std::int32_t to;
    } cases[] = {
        // From the default a step starts at the measure's time now, so the look changes little.
        {MeasureScroll, ScrollStep::Shorter, 2000, 1900},
        {MeasureScroll, ScrollStep::Longer, 1600, 1700},
        {MeasureScroll, ScrollStep::Longer, 1650, 1700},
        {MeasureScroll, ScrollStep::Shorter, 1650, 1600},
        // A measure beyond the range starts at its end.
        {MeasureScroll, ScrollStep::Shorter, 50, MinScrollMs},
        {MeasureScroll, ScrollStep::Longer, 90000, MaxScrollMs},
        {1500, ScrollStep::Longer, 0, 1600},
        {1500, ScrollStep::Shorter, 0, 1400},
        {MinScrollMs, ScrollStep::Shorter, 0, MinScrollMs},
        {MaxScrollMs, ScrollStep::Longer, 0, MaxScrollMs},
        // A hand-written value off the grid moves onto it; out of range it is held in it.
        {1234, ScrollStep::Longer, 0, 1300},
        {1234, ScrollStep::Shorter, 0, 1200},
        {1, ScrollStep::Shorter, 0, MinScrollMs},
        {-5000, ScrollStep::Longer, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " measure " << c.measureMs);
        EXPECT_EQ(StepScroll(c.from, c.step, c.measureMs), c.to);
    }
}

TEST(ScrollSpeed, TheTimeInUseAndItsText) {
    EXPECT_EQ(ScrollInUse(MeasureScroll), MeasureScroll);
    EXPECT_EQ(ScrollInUse(1), MinScrollMs);
    EXPECT_EQ(ScrollInUse(99999), MaxScrollMs);
    EXPECT_EQ(ScrollText(MeasureScroll), "1 MEAS");
    EXPECT_EQ(ScrollText(1500), "1.5s");
    EXPECT_EQ(ScrollText(200), "0.2s");
    EXPECT_EQ(ScrollText(4000), "4.0s");
    EXPECT_EQ(ScrollText(1234), "1.2s");
}

}  // namespace
