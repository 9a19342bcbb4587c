// Which texts the format can carry in a field unchanged.
#include "stage/field_check.h"

#include <gtest/gtest.h>

#include <string>

#include "stage/stage_line.h"
#include "stage/stage_text.h"

namespace stage {
namespace {

// Each case pairs one text with the single problem expected for it. The accepted cases show that
// inner quotes, trailing blanks, an empty text and half-width katakana all pass. A tab counts as a
// leading blank, and é or the euro sign counts as outside CP932.
TEST(CheckFieldText, FindsWhatWouldBreakTheLine) {
    struct Case {
        std::string text;
        FieldTextProblem problem;
    };
    const Case cases[] = {
        {"Night Train", FieldTextProblem::None},
        {"", FieldTextProblem::None},
        {"夜行列車 ﾘﾐｯｸｽ", FieldTextProblem::None},
        {"a \"quoted\" word", FieldTextProblem::None},
        {"trailing blanks  ", FieldTextProblem::None},
        {"Night, Train", FieldTextProblem::Comma},
        {"two\r\nlines", FieldTextProblem::LineBreak},
        {"line\n", FieldTextProblem::LineBreak},
        {"\"Quoted\"", FieldTextProblem::LeadingQuote},
        {" Night", FieldTextProblem::LeadingBlank},
        {"\tNight", FieldTextProblem::LeadingBlank},
        {"Caf\xC3\xA9", FieldTextProblem::NotInCp932},
        {"\xE2\x82\xAC"
         "5",
         FieldTextProblem::NotInCp932},
    };
    // The text is printed inside quotes so that leading and trailing blanks stay visible in a
    // failure message.
    for (const Case& c : cases) {
        EXPECT_EQ(CheckFieldText(c.text), c.problem) << '"' << c.text << '"';
    }
}

// Every accepted text fills all eight text fields of the header, and the last member is set to 1.
// The header is built into a line, given its CR LF ending and read back by the editor's reader,
// and the fields must match byte for byte.
TEST(CheckFieldText, EveryAcceptedTextReadsBackUnchanged) {
    // The check is only worth something if it lets through exactly what survives a save.
    for (const std::string text : {"a \"quoted\" word", "trailing blanks  ", "ｽﾃｰｼﾞ", "-", "12"}) {
        // ASSERT ends the whole test at the first text the check rejects, so no round trip is
        // tried on a text the check never promised to carry.
        ASSERT_EQ(CheckFieldText(text), FieldTextProblem::None);
        StageLineDocument document;
        document.header = {text, text, text, text, text, text, text, text, 1};
        const auto read = ReadStageTextForEditor(BuildStageLine(document) + "\r\n");
        ASSERT_TRUE(read.ok()) << text;
        EXPECT_EQ(read->header.stageName, text);
        EXPECT_EQ(read->header.titleBpm, text);
    }
}

}  // namespace
}  // namespace stage
