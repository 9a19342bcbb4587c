// The scrambled form: its length, key stream, check byte and the reading of hex digits.
#include "stage/scramble.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace stage {
namespace {

const std::string WorkedExample =
    "Night Train,Remix,Techno,NoName,night.mid,nightbg.png,ball.png,140,3,,,0,140,16,150,"
    "Z-X-C-V-B---ZX--C-B-";

RandomByteSource Fixed(std::uint8_t r) {
    return [r] { return r; };
}

// The text with `count` characters from `at` replaced by `with`. Built by appending only, since
// GCC 12 at -O3 warns (-Wrestrict) inside std::string's replace and insert, which a literal +
// string concatenation also calls.
std::string Replaced(const std::string& text, std::size_t at, std::size_t count,
                     std::string_view with) {
    std::string replaced = text.substr(0, at);
    replaced += with;
    replaced += text.substr(at + count);
    return replaced;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(Scramble, KnownLineHasTheFixedLayout) {
    // R = 01; "A" (0x41) XOR key (1 + 3 * 97) mod 256 = 0x24 gives 0x65; check 1 + 0x41 = 0x42.
    // Files already written depend on this: the step must never change.
    EXPECT_EQ(ScrambleStageBytes("A", 1), "016542");
    EXPECT_EQ(UnscrambleStageBytes("016542").value(), "A");
}

TEST(Scramble, LineOfNBytesGives2NPlus4UpperCaseDigits) {
    for (const std::string& line : {std::string(), std::string("x"), WorkedExample}) {
        const auto hex = ScrambleStageText(line, Fixed(200));
        ASSERT_TRUE(hex.ok());
        EXPECT_EQ(hex->size(), 2 * line.size() + 4);
        EXPECT_EQ(hex->find_first_not_of("0123456789ABCDEF"), std::string::npos) << *hex;
        EXPECT_EQ(hex->substr(0, 2), "C8");
    }
}

TEST(Scramble, DifferentRDifferInEveryDataPairAndBothUnscramble) {
    const std::string a = ScrambleStageText(WorkedExample, Fixed(1)).value();
    const std::string b = ScrambleStageText(WorkedExample, Fixed(255)).value();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t at = 2; at + 2 < a.size(); at += 2) {
        EXPECT_NE(a.substr(at, 2), b.substr(at, 2)) << "data pair at digit " << at + 1;
    }
    EXPECT_EQ(UnscrambleStageText(a).value(), WorkedExample);
    EXPECT_EQ(UnscrambleStageText(b).value(), WorkedExample);
}

TEST(Scramble, EveryRRoundTrips) {
    for (int r = 1; r <= 255; ++r) {
        const auto hex = ScrambleStageText(WorkedExample, Fixed(static_cast<std::uint8_t>(r)));
        ASSERT_EQ(UnscrambleStageText(hex.value()).value(), WorkedExample) << "R " << r;
    }
}

TEST(Scramble, HexDigitsReadInEitherLetterCase) {
    const std::string hex = ScrambleStageText(WorkedExample, Fixed(0xAB)).value();
    const std::string lowerCheck =
        hex.substr(0, hex.size() - 2) + Lower(hex.substr(hex.size() - 2));
    ASSERT_NE(lowerCheck, hex);  // the fixture must hold letters in its check byte
    EXPECT_EQ(UnscrambleStageText(lowerCheck).value(), WorkedExample);
    EXPECT_EQ(UnscrambleStageText(Lower(hex)).value(), WorkedExample);
}

TEST(Scramble, AnyChangedDataPairFailsTheCheck) {
    const std::string line = "Night,,Techno,ﾃｸﾉ,3";
    const std::string hex = ScrambleStageText(line, Fixed(77)).value();
    for (std::size_t at = 2; at + 2 < hex.size(); at += 2) {
        for (int value = 0; value < 256; ++value) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", value);
            if (hex.compare(at, 2, digits) == 0) {
                continue;
            }
            std::string changed = hex;
            changed.replace(at, 2, digits);
            const auto result = UnscrambleStageText(changed);
            ASSERT_FALSE(result.ok()) << "pair at digit " << at + 1 << " set to " << digits;
            EXPECT_EQ(result.error(), UnscrambleError::CheckFailed);
        }
    }
}

TEST(Scramble, DoubleByteCharacterIsTwoBytesAndComesBack) {
    const std::string line = "夜行列車,ﾘﾐｯｸｽ";  // four double-byte and five single-byte characters
    const std::string hex = ScrambleStageText(line, Fixed(9)).value();
    EXPECT_EQ(hex.size(), 2u * (4 * 2 + 1 + 5) + 4);
    EXPECT_EQ(UnscrambleStageText(hex).value(), line);
}

TEST(Scramble, TwoDigitTextPassesWithAnEmptyLine) {
    for (const char* hex : {"00", "5a", "FF"}) {
        const auto result = UnscrambleStageText(hex);
        ASSERT_TRUE(result.ok()) << hex;
        EXPECT_EQ(*result, "");
    }
}

TEST(Scramble, TextsThatAreNoScrambledLineFail) {
    const std::string good = ScrambleStageBytes("abc", 5);
    const std::string cases[] = {
        "",
        "0",
        good.substr(1),                           // odd number of digits
        good + "0",                               //
        Replaced(good, 0, 1, "G"),                // not a hex digit in R
        Replaced(good, 4, 2, "zz"),               // not a hex digit in the data
        Replaced(good, good.size() - 1, 1, " "),  // blank in the check byte
        "Night Train,Remix",                      // a plain line
    };
    for (const std::string& hex : cases) {
        EXPECT_FALSE(UnscrambleStageBytes(hex).ok()) << '"' << hex << '"';
    }
}

TEST(Scramble, LineWithACharacterOutsideCp932IsRefused) {
    const auto result = ScrambleStageText("Night\xE2\x82\xAC", Fixed(1));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().offset, 5u);
}

TEST(Scramble, RandomSourceDrawsFrom1To255) {
    RandomByteSource random = MakeRandomByteSource(12345);
    bool seen[256] = {};
    for (int k = 0; k < 20000; ++k) {
        seen[random()] = true;
    }
    EXPECT_FALSE(seen[0]);
    for (int r = 1; r <= 255; ++r) {
        EXPECT_TRUE(seen[r]) << r;
    }
}

}  // namespace
}  // namespace stage
