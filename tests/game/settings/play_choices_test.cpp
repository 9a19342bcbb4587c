// The scroll time and the practice section as the preferences file and the command line take
// them: in range or not at all.
#include <gtest/gtest.h>

#include <string>

#include "game/settings/command_line.h"
#include "game/settings/preferences.h"

namespace {

// The preferences accept scroll_ms up to 4000. Any bad value keeps MeasureScroll and reports
// exactly one BadValue: 4001, a negative, a word, or a number that overflows.
TEST(ScrollPreference, ThePreferencesKeepItInRange) {
    EXPECT_EQ(ReadPreferencesText("scroll_ms = 1500\n").values.scrollMs, 1500);
    EXPECT_EQ(ReadPreferencesText("").values.scrollMs, MeasureScroll);
    for (const char* bad : {"scroll_ms = 4001\n", "scroll_ms = -1\n", "scroll_ms = fast\n",
                            "scroll_ms = 99999999999999999999\n"}) {
        SCOPED_TRACE(bad);
        const LoadedPreferences loaded = ReadPreferencesText(bad);
        EXPECT_EQ(loaded.values.scrollMs, MeasureScroll);
        ASSERT_EQ(loaded.problems.size(), 1U);
        EXPECT_EQ(loaded.problems[0].kind, PreferenceProblemKind::BadValue);
    }
}

// The command line accepts only plain decimal digits from 200 to 4000 inclusive. It refuses a
// sign, a unit suffix, a leading blank and an overflowing number.
TEST(ScrollArgument, TheCommandLineTakesDigitsInTheRangeOnly) {
    EXPECT_EQ(ParseScrollMs("200"), 200);
    EXPECT_EQ(ParseScrollMs("4000"), 4000);
    for (const char* bad :
         {"", "199", "4001", "-300", "+300", "300ms", "0", " 300", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseScrollMs(bad));
    }
}

// The section is first-last, both counted from 1, with first not above last. LastPossibleMeasure +
// 1 is the highest last measure accepted, because of the shift to counting from 0.
TEST(PracticeSectionArgument, TheCommandLinesSection) {
    // Counted from 1 on the command line, from 0 inside.
    const auto section = ParsePracticeSection("3-8");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->firstMeasure, 2);
    EXPECT_EQ(section->lastMeasure, 7);
    EXPECT_TRUE(ParsePracticeSection("1-1"));
    EXPECT_TRUE(ParsePracticeSection("1-" + std::to_string(LastPossibleMeasure + 1)));
    for (const std::string bad : {"", "3", "8-3", "-3-8", "3--8", "3-", "-8", "0-3", "3-127", "a-b",
                                  "3-8-9", " 3-8", "3 -8", "99999999999-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParsePracticeSection(bad));
    }
}

}  // namespace
