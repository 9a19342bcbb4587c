/*
 * Tests the game's command-line parser, which turns an argument list into one variant: run
 * overrides, a help request, or an argument error with a reason. ApplyOverrides then lays the
 * overrides over the preferences read from file, one field at a time. The usage and help texts are
 * checked to name each option and window key.
 */
#include <gtest/gtest.h>

#include "game/command_line.h"

namespace {

// Short names keep each case table to one line per case.
constexpr auto W = WindowMode::Windowed;
constexpr auto F = WindowMode::Fullscreen;

TEST(CommandLine, OverridesOfThisRun) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> scale;
        std::optional<WindowMode> windowMode;
    };
    // Each case gives the arguments, then the expected scale and window mode; an option that is
    // not given leaves its field empty, so the file's value can still hold.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--scale", "1"}, 1, std::nullopt},
        {{"--scale", "16"}, 16, std::nullopt},
        {{"--scale=3"}, 3, std::nullopt},
        {{"--fullscreen"}, std::nullopt, F},
        {{"--windowed"}, std::nullopt, W},
        // Of the two window modes, and of repeated scales, the last one holds.
        {{"--fullscreen", "--windowed"}, std::nullopt, W},
        {{"--windowed", "--fullscreen", "--fullscreen"}, std::nullopt, F},
        {{"--scale", "2", "--fullscreen", "--scale=5"}, 5, F},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        // get_if gives null when the parse produced help or an error, and the ASSERT keeps this
        // case from dereferencing it.
        const auto* overrides = std::get_if<RunOverrides>(&parsed);
        ASSERT_NE(overrides, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(overrides->scale, c.scale) << ::testing::PrintToString(c.args);
        EXPECT_EQ(overrides->windowMode, c.windowMode) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLine, HelpAnywhereWinsEvenOverWrongArguments) {
    // Some of these would be errors without the help flag, such as scale 99 or an unknown option,
    // yet the result is still a help request.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"-h"},
        {"--scale", "2", "--help"},
        {"--scale", "99", "-h"},
        {"--bogus", "--help"},
    };
    for (const auto& args : cases) {
        EXPECT_TRUE(std::holds_alternative<HelpRequest>(ParseCommandLine(args)))
            << ::testing::PrintToString(args);
    }
}

TEST(CommandLine, WrongArgumentsAreErrorsThatNameThem) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Each reason quotes what was given; a missing value is kept apart from a value out of range,
    // and an argument after --scale is taken as its value even when it looks like an option.
    const Case cases[] = {
        {{"--scale"}, "--scale needs a value"},
        {{"--fullscreen", "--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "--scale is an integer from 1 to 16, not \"0\""},
        {{"--scale", "17"}, "--scale is an integer from 1 to 16, not \"17\""},
        {{"--scale", "-2"}, "--scale is an integer from 1 to 16, not \"-2\""},
        {{"--scale", "2x"}, "--scale is an integer from 1 to 16, not \"2x\""},
        {{"--scale", " 2"}, "--scale is an integer from 1 to 16, not \" 2\""},
        {{"--scale", ""}, "--scale is an integer from 1 to 16, not \"\""},
        {{"--scale="}, "--scale is an integer from 1 to 16, not \"\""},
        {{"--scale", "99999999999999999999999"},
         "--scale is an integer from 1 to 16, not \"99999999999999999999999\""},
        {{"--scale", "--fullscreen"}, "--scale is an integer from 1 to 16, not \"--fullscreen\""},
        {{"--scales=2"}, "unknown option \"--scales=2\""},
        {{"--FULLSCREEN"}, "unknown option \"--FULLSCREEN\""},
        {{"-"}, "unknown option \"-\""},
        {{""}, "unexpected argument \"\""},
        {{"stage.sdt"}, "unexpected argument \"stage.sdt\""},
        {{"--scale", "2", "extra"}, "unexpected argument \"extra\""},
        // Long and control characters are not echoed to the terminal as they are.
        {{std::string(5000, 'x')}, "unexpected argument \"" + std::string(40, 'x') + "...\""},
        {{"--\x1b[2J"}, "unknown option \"--?[2J\""},
        // Cut between characters, never inside one: 39 bytes, then a 3-byte character.
        {{std::string(39, 'a') + "\xe3\x81\x82" + "b"},
         "unexpected argument \"" + std::string(39, 'a') + "...\""},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* error = std::get_if<ArgumentError>(&parsed);
        ASSERT_NE(error, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(CommandLine, OverridesHoldOverTheFileAndOnlyWhereGiven) {
    // The file gives scale 3 and fullscreen: empty overrides keep both, full overrides replace
    // both, and a scale-only override keeps the file's window mode even when the file has no
    // scale.
    const Preferences file{3, F};
    const Preferences none = ApplyOverrides(file, {});
    EXPECT_EQ(none.scale, 3);
    EXPECT_EQ(none.windowMode, F);
    const Preferences both = ApplyOverrides(file, {5, W});
    EXPECT_EQ(both.scale, 5);
    EXPECT_EQ(both.windowMode, W);
    const Preferences scaleOnly = ApplyOverrides({std::nullopt, W}, {2, std::nullopt});
    EXPECT_EQ(scaleOnly.scale, 2);
    EXPECT_EQ(scaleOnly.windowMode, W);
}

TEST(CommandLine, HelpNamesEveryOptionAndTheWindowKeys) {
    // Usage and help are joined so each expected word may appear in either one.
    const std::string help = std::string(GameUsage) + "\n" + GameHelp;
    for (const char* text : {"--scale K", "--fullscreen", "--windowed", "--help", "F9", "F10",
                             "F11", "Alt+Enter", "preferences.ini"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

}  // namespace
