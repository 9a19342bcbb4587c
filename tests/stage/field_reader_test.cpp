// The field rules every stage reader and the settings file rely on.
#include "stage/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage {
namespace {

// Reads until AtEnd turns true. A nullopt before the end is a reader fault, so it is reported and
// the loop stops; without the break, a reader that returns nullopt without moving on would spin
// for ever.
std::vector<std::string> AllFields(std::string_view text) {
    StageFieldReader reader(text);
    std::vector<std::string> fields;
    while (!reader.AtEnd()) {
        auto field = reader.NextField();
        if (!field) {
            ADD_FAILURE() << "a read before the end failed";
            break;
        }
        fields.push_back(*field);
    }
    return fields;
}

struct FieldCase {
    const char* name;
    std::string text;
    std::vector<std::string> fields;
};

// For example, "a\r\n\r\nb" gives "a", "", "b" because each CR LF is one separator, so the two
// line ends enclose one empty field. In "\"ab\"cd,e" the "cd" after the closing quote is lost. An
// unclosed quote takes in commas and line ends up to the end of the text.
TEST(StageFieldReader, SplitsFieldsByTheFormatRules) {
    const FieldCase cases[] = {
        {"commas", "a,b,c", {"a", "b", "c"}},
        {"CR LF ends the last field", "a,b\r\n", {"a", "b"}},
        {"two commas give an empty field", "Night,,Techno", {"Night", "", "Techno"}},
        {"line ends separate like commas", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"CR LF is one separator", "a\r\n\r\nb", {"a", "", "b"}},
        {"blanks before a field are skipped", "  a,\t b", {"a", "b"}},
        {"blanks inside and at the end stay", "a b  ,c", {"a b  ", "c"}},
        {"quotes keep commas and blanks", "\" a, b \",c", {" a, b ", "c"}},
        {"text after the closing quote is dropped", "\"ab\"cd,e", {"ab", "e"}},
        {"a quote not at the start is plain", "a\"b,c", {"a\"b", "c"}},
        {"unclosed quote runs to the end", "\"a,b\r\nc", {"a,b\r\nc"}},
        {"empty quotes", "\"\",x", {"", "x"}},
        {"trailing comma before CR LF gives an empty field", "a,\r\n", {"a", ""}},
        {"double-byte text passes through", "ナイト,電車", {"ナイト", "電車"}},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(AllFields(c.text), c.fields) << c.name;
    }
}

// A failed read past the last field does not count as a field, so fieldsRead stays at 2 both
// before and after it.
TEST(StageFieldReader, ReadAfterTheLastFieldFails) {
    StageFieldReader reader("140,3\r\n");
    EXPECT_EQ(reader.NextField(), "140");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.NextField(), "3");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.fieldsRead(), 2);
    EXPECT_EQ(reader.NextField(), std::nullopt);
    EXPECT_EQ(reader.fieldsRead(), 2);
}

// Empty text holds no field at all. This differs from "a,   ", where the comma promises one more
// field.
TEST(StageFieldReader, EmptyTextHasNoField) {
    StageFieldReader reader("");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextField(), std::nullopt);
}

// The comma after "a" promises a second field. The trailing blanks are skipped as leading blanks,
// so that field is read as empty rather than being lost.
TEST(StageFieldReader, BlanksOnlyStillHoldOneEmptyField) {
    StageFieldReader reader("a,   ");
    EXPECT_EQ(reader.NextField(), "a");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.NextField(), "");
    EXPECT_TRUE(reader.AtEnd());
}

// Trimmed removes only the bytes listed in blanks, and only from the ends asked for, so
// TrimmedEnds::End keeps the leading ones. A text made only of blanks becomes empty either way.
// The CP932 pair 0x82 0xA0 is kept because neither byte is a listed blank.
TEST(Trimmed, TakesTheBlanksOffTheEndsAskedFor) {
    const struct {
        std::string_view text;
        std::string_view blanks;
        TrimmedEnds ends;
        std::string_view trimmed;
    } cases[] = {
        {" \t a b \t ", SpacesAndTabs, TrimmedEnds::Both, "a b"},
        {" \t a b \t ", SpacesAndTabs, TrimmedEnds::End, " \t a b"},
        {" \t a b \t ", " ", TrimmedEnds::Both, "\t a b \t"},
        {"a", SpacesAndTabs, TrimmedEnds::Both, "a"},
        {" \t \t", SpacesAndTabs, TrimmedEnds::Both, ""},
        {" \t \t", SpacesAndTabs, TrimmedEnds::End, ""},
        {"", SpacesAndTabs, TrimmedEnds::Both, ""},
        {"\x82\xa0 ", SpacesAndTabs, TrimmedEnds::Both, "\x82\xa0"},  // CP932 bytes stay
    };
    // The brackets show where the blanks fall in a failure message.
    for (const auto& c : cases) {
        EXPECT_EQ(Trimmed(c.text, c.blanks, c.ends), c.trimmed) << "[" << c.text << "]";
    }
}

}  // namespace
}  // namespace stage
