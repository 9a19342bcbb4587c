// SPDX-License-Identifier: MIT
#include "editor/command_line.h"

#include <gtest/gtest.h>

namespace qxe {
namespace {

TEST(EditorCommandLine, FileAndToolkitOptions) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"song.sdt"}, "song.sdt"},
        // The toolkit's options and their values pass; the file may stand anywhere.
        {{"-platform", "offscreen", "song.sdt"}, "song.sdt"},
        {{"song.sdt", "-style", "fusion", "-reverse"}, "song.sdt"},
        // After "--" a name that looks like an option is a file.
        {{"--", "-odd.sdt"}, "-odd.sdt"},
        {{"--", "--help"}, "--help"},
    };
    for (const Case& c : cases) {
        const EditorCommandLine parsed = ParseEditorCommandLine(c.args);
        const auto* run = std::get_if<EditorRun>(&parsed);
        ASSERT_NE(run, nullptr) << (c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(run->file, c.file);
    }
}

TEST(EditorCommandLine, HelpWinsThenVersion) {
    EXPECT_TRUE(std::holds_alternative<EditorHelpRequest>(
        ParseEditorCommandLine({"--version", "x.sdt", "-q", "--help"})));
    EXPECT_TRUE(std::holds_alternative<EditorHelpRequest>(ParseEditorCommandLine({"-h"})));
    EXPECT_TRUE(std::holds_alternative<EditorVersionRequest>(
        ParseEditorCommandLine({"x.sdt", "--version", "-q"})));
}

TEST(EditorCommandLine, WrongArgumentsNameTheirReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reasonHas;
    };
    const Case cases[] = {
        {{"-q"}, "unknown option -q"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"a.sdt", "b.sdt"}, "b.sdt"},
        {{""}, "empty"},
        {{"-platform"}, "-platform needs a value"},
        // A control character in an argument never reaches the terminal.
        {{"-\x1b[2J"}, "unknown option"},
        // A huge argument is cut short.
        {{"-" + std::string(100000, 'x')}, "..."},
    };
    for (const Case& c : cases) {
        const EditorCommandLine parsed = ParseEditorCommandLine(c.args);
        const auto* wrong = std::get_if<EditorArgumentError>(&parsed);
        ASSERT_NE(wrong, nullptr) << c.reasonHas;
        EXPECT_NE(wrong->reason.find(c.reasonHas), std::string::npos) << wrong->reason;
        EXPECT_EQ(wrong->reason.find('\x1b'), std::string::npos);
        EXPECT_LT(wrong->reason.size(), 200u);
    }
}

}  // namespace
}  // namespace qxe
