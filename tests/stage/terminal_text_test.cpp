/*
 * Checks that TerminalSafe turns every control character and every byte outside a valid UTF-8
 * character into one question mark while leaving printable text, including non-ASCII, as it is,
 * and that TerminalSafeCut keeps a limited count of characters, adding "..." only when it dropped
 * some.
 */
#include <gtest/gtest.h>

#include <string>

#include "stage/terminal_text.h"

namespace {

TEST(TerminalText, ControlCharactersAndBrokenBytesBecomeQuestionMarks) {
    const struct {
        const char* what;
        std::string text;
        std::string safe;
    } cases[] = {
        {"plain", "Night Train, \"Remix\"", "Night Train, \"Remix\""},
        {"Japanese", "夜行列車", "夜行列車"},
        {"empty", "", ""},
        {"escape sequence retitling the terminal", "a\x1b]0;owned\x07z", "a?]0;owned?z"},
        {"clear screen", "\x1b[2J\x1b[H", "?[2J?[H"},
        {"line ends and tab", "one\r\ntwo\tthree", "one??two?three"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a?b?"},
        {"C1 CSI as UTF-8",
         "x\xc2\x9b"
         "2Jy",
         "x?2Jy"},
        {"C1 CSI as a raw byte",
         "x\x9b"
         "2Jy",
         "x?2Jy"},
        {"no-break space is printable", "a\xc2\xa0z", "a\xc2\xa0z"},
        {"cut sequence at the end", "ab\xe5\xa4", "ab??"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"beyond Unicode", "\xf4\x90\x80\x80", "????"},
        {"Latin-1 é", "caf\xe9", "caf?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stage::TerminalSafe(c.text), c.safe) << c.what;
    }
    // With LineBreaks::Keep the "\n" survives while the trailing escape is still replaced.
    EXPECT_EQ(stage::TerminalSafe("one\ntwo\x1b", stage::LineBreaks::Keep), "one\ntwo?");
}

TEST(TerminalText, CutAfterTheCharactersWithAnEllipsis) {
    EXPECT_EQ(stage::TerminalSafeCut(std::string(3'000'000, 'w')),
              std::string(stage::EchoedCharacters, 'w') + "...");
    EXPECT_EQ(stage::TerminalSafeCut(std::string(stage::EchoedCharacters, 'w')),
              std::string(stage::EchoedCharacters, 'w'));
    // Cut between characters, never inside one; a control within the part shown is replaced.
    std::string japanese;
    for (int i = 0; i < 50; ++i) {
        japanese += "夜";
    }
    std::string forty;
    for (std::size_t i = 0; i < stage::EchoedCharacters; ++i) {
        forty += "夜";
    }
    EXPECT_EQ(stage::TerminalSafeCut(japanese), forty + "...");
    // With a limit of 4 the characters "\x1b[31" are kept with the escape turned into '?', and
    // "..." follows because "mred" was dropped.
    EXPECT_EQ(stage::TerminalSafeCut("\x1b[31mred", 4), "?[31...");
    // A zero limit keeps nothing yet still marks the cut; empty text loses nothing, so it gets no
    // ellipsis.
    EXPECT_EQ(stage::TerminalSafeCut("abc", 0), "...");
    EXPECT_EQ(stage::TerminalSafeCut("", 0), "");
}

}  // namespace
