#include <gtest/gtest.h>

#include <string>

#include "stage/search_text.h"

namespace {

TEST(FoldForSearch, FoldsCaseAndFullWidthForms) {
    struct Case {
        std::string text;
        std::string folded;
    };
    const Case cases[] = {
        {"", ""},
        {"Night Train", "night train"},
        {"ＭＰ３ Ｓｔａｇｅ", "mp3 stage"},
        {"Ａ／Ｂ！～", "a/b!~"},
        {"東京　ＮＩＧＨＴ", "東京 night"},  // the ideographic space
        {"ナイト", "ナイト"},                // other Japanese text stays
        {"ÄÖ", "ÄÖ"},                        // only ASCII letters are lowered
        {"\xEF\xBC", "\xEF\xBC"},            // a cut full-width form is kept, not read past
        {"\xFF\xFE\x41",
         "\xFF\xFE"
         "a"},  // invalid bytes kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage::FoldForSearch(c.text), c.folded) << c.text;
    }
}

TEST(ContainsFolded, MatchesAcrossCaseAndWidth) {
    EXPECT_TRUE(stage::ContainsFolded("Neon ＭＰ３ Drift", "mp3"));
    EXPECT_TRUE(stage::ContainsFolded("neon mp3", "ＭＰ３"));
    EXPECT_TRUE(stage::ContainsFolded("夜の電車", "電車"));
    EXPECT_TRUE(stage::ContainsFolded("anything", ""));
    EXPECT_FALSE(stage::ContainsFolded("", "a"));
    EXPECT_FALSE(stage::ContainsFolded("MP", "mp3"));
    // A full-width "Ａ" never matches the middle of another character's bytes.
    EXPECT_FALSE(stage::ContainsFolded("\xEF\xBC\xA1", "\xBC"));
}

}  // namespace
