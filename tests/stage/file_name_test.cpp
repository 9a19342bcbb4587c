#include "stage/file_name.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

TEST(EndsWithIgnoringCase, AsciiLettersMatchInEitherCaseAndNothingElseDoes) {
    struct Case {
        std::string_view name;
        std::string_view ending;
        bool ends;
    };
    const Case cases[] = {
        {"a.sdx", ".sdx", true},
        {"A.SDX", ".sdx", true},
        {"a.sDx", ".SdX", true},
        {".sdx", ".sdx", true},  // the whole name is the ending
        {"sdx", ".sdx", false},  // shorter than the ending
        {"", ".sdx", false},
        {"a.sdx ", ".sdx", false},  // a trailing blank is part of the name
        {"a.sdx.bak", ".sdx", false},
        {"a.sdt", ".sdx", false},
        {"song.MID", "mid", true},  // the music check: three characters, no dot
        {"songmid", "mid", true},
        {"a.png", ".png", true},
        {"a.pn", ".png", false},
        {"a.\xC3\xA9", ".\xC3\x89", false},  // é and É: only ASCII letters fold
        {"a.\xC3\x89", ".\xC3\x89", true},
        {"a.sd\x7B", ".sd[", false},  // '{' and '[' sit 32 apart like a letter pair
        {"a.sd@", ".sd`", false},
        {"name", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndsWithIgnoringCase(c.name, c.ending), c.ends)
            << '"' << c.name << "\" ~ \"" << c.ending << '"';
    }
}

TEST(LowerAscii, FoldsOnlyTheUpperCaseAsciiLetters) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool upper = byte >= 'A' && byte <= 'Z';
        EXPECT_EQ(LowerAscii(c), upper ? static_cast<char>(byte + 32) : c) << byte;
    }
}

}  // namespace
}  // namespace stage
