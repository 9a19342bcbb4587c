// Which box texts are numbers, and how they round.
#include <gtest/gtest.h>

#include "editor/number_text.h"

using namespace qxe;

namespace {

TEST(ParseNumberTest, PlainDecimalsWithBlanksAround) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"0", 0.0},  {"12", 12.0}, {"+7", 7.0},     {"-3.25", -3.25}, {" 42 ", 42.0}, {"\t5", 5.0},
        {".5", 0.5}, {"5.", 5.0},  {"1e3", 1000.0}, {"2.5E-1", 0.25}, {"007", 7.0},
    };
    for (const Case& c : cases) {
        const auto value = ParseNumber(c.text);
        // ASSERT rather than EXPECT, so a text that gives no number ends the test before the empty
        // optional is dereferenced on the next line.
        ASSERT_TRUE(value) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
}

TEST(ParseNumberTest, EverythingElseIsNoNumber) {
    // Overflow (1e400), inf, nan, hex, a comma, full-width digits and an exponent without digits
    // are all refused.
    for (const char* text : {"", " ", "-", "+", ".", "abc", "12a", "1,5", "1 2", "e5", "1e", "1e+",
                             "0x10", "--1", "inf", "nan", "１２", "1e400"}) {
        EXPECT_FALSE(ParseNumber(text)) << text;
    }
}

TEST(RoundToInt16Test, HalvesGoToTheEvenNeighbourWithinRange) {
    struct Case {
        double value;
        std::optional<std::int16_t> rounded;
    };
    // Range is checked after rounding: 32767.5 rounds to 32768 and is refused, while -32768.5
    // rounds to the even -32768 and is kept, but -32768.6 becomes -32769.
    const Case cases[] = {
        {128.5, 128},
        {129.5, 130},
        {-0.5, 0},
        {-1.5, -2},
        {0.49, 0},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {1e9, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt16(c.value), c.rounded) << c.value;
    }
}

}  // namespace
