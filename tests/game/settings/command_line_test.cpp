/*
 * Tests ParseCommandLine on window options, help, error reasons and direct play, and also tests
 * CheckPlayStart and ApplyOverrides. The parser returns a CommandLine variant holding a
 * HelpRequest, an ArgumentError with an exact reason, or the RunOverrides of this run. Each table
 * case is checked by getting the expected alternative and comparing its fields. ApplyOverrides
 * then lays those overrides over the preferences read from the file.
 */
#include <gtest/gtest.h>

#include "game/settings/command_line.h"

namespace {

// These are short names for the two window modes, used in the tables.
constexpr auto W = WindowMode::Windowed;
constexpr auto F = WindowMode::Fullscreen;

TEST(CommandLine, OverridesOfThisRun) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> scale;
        std::optional<WindowMode> windowMode;
    };
    // --scale takes its value either as the next argument or after an equals sign, from 1 to 16
    // inclusive. An option that is not given stays empty.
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
        const auto* overrides = std::get_if<RunOverrides>(&parsed);
        ASSERT_NE(overrides, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(overrides->scale, c.scale) << ::testing::PrintToString(c.args);
        EXPECT_EQ(overrides->windowMode, c.windowMode) << ::testing::PrintToString(c.args);
    }
}

// --help or -h anywhere returns help, even after an out-of-range scale or an unknown option.
TEST(CommandLine, HelpAnywhereWinsEvenOverWrongArguments) {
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
    // The argument after --scale is always taken as its value, even when it looks like an option.
    // A leading space, a trailing letter, an empty value or an overflowing number are all refused
    // with the text quoted. A dash with no name is an unknown option, and an empty argument is
    // unexpected.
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
        // Cut after 40 characters, never inside one: 39 bytes, then a 3-byte character.
        {{std::string(39, 'a') + "\xe3\x81\x82" + "b"},
         "unexpected argument \"" + std::string(39, 'a') + "\xe3\x81\x82...\""},
        {{std::string(38, 'a') + "\xe3\x81\x82" + "b"},
         "unexpected argument \"" + std::string(38, 'a') +
             "\xe3\x81\x82"
             "b\""},
        // C1 controls and bytes that are no UTF-8 are not echoed either.
        {{"--\xc2\x9b"
          "2J\x9b"},
         "unknown option \"--?2J?\""},
    };
    // The cut counts characters, not bytes. 39 a's plus one 3-byte character make 40 characters,
    // kept whole and followed by the ellipsis. 38 a's, that character and b make exactly 40, so
    // nothing is cut. The two-byte C1 control and the stray byte each become one "?".
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* error = std::get_if<ArgumentError>(&parsed);
        ASSERT_NE(error, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(CommandLine, DirectPlayOfOneStage) {
    struct Case {
        std::vector<std::string> args;
        DirectPlay play;
    };
    // A short name for the normal mode, which is also the mode when --mode is not given.
    constexpr auto N = PlayMode::Normal;
    // The order of the options is free. --from defaults to 0. The last --mode wins. A rate with a
    // leading zero such as "055" reads as 55. The argument after --play is taken as the file even
    // when it looks like an option.
    const Case cases[] = {
        {{"--play", "a.sdt"}, {"a.sdt", 0, N}},
        {{"--play=dir/b.sdx"}, {"dir/b.sdx", 0, N}},
        {{"--play", "a.sdt", "--from", "0"}, {"a.sdt", 0, N}},
        {{"--play", "a.sdt", "--from", "2000"}, {"a.sdt", 2000, N}},
        {{"--from=17", "--play", "a.sdt"}, {"a.sdt", 17, N}},
        {{"--play", "a.sdt", "--mode", "easy"}, {"a.sdt", 0, PlayMode::Easy}},
        {{"--mode=auto", "--play", "a.sdt", "--from", "33"}, {"a.sdt", 33, PlayMode::Auto}},
        {{"--play", "a.sdt", "--mode", "easy", "--mode", "normal"}, {"a.sdt", 0, N}},
        {{"--play", "a.sdt", "--rate", "75"}, {"a.sdt", 0, N, 75}},
        {{"--rate=50", "--play", "a.sdt", "--from", "64"}, {"a.sdt", 64, N, 50}},
        {{"--play", "a.sdt", "--rate", "150", "--mode", "auto"}, {"a.sdt", 0, PlayMode::Auto, 150}},
        {{"--play", "a.sdt", "--rate", "100"}, {"a.sdt", 0, N, 100}},
        {{"--play", "a.sdt", "--rate", "055"}, {"a.sdt", 0, N, 55}},
        // A file whose name looks like an option is still the value of --play.
        {{"--play", "--from"}, {"--from", 0, N}},
        {{"--play", "-x.sdt", "--scale", "2"}, {"-x.sdt", 0, N}},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* overrides = std::get_if<RunOverrides>(&parsed);
        ASSERT_NE(overrides, nullptr) << ::testing::PrintToString(c.args);
        ASSERT_TRUE(overrides->directPlay.has_value()) << ::testing::PrintToString(c.args);
        EXPECT_EQ(*overrides->directPlay, c.play) << ::testing::PrintToString(c.args);
    }
    // The window options still hold beside it, and without --play there is no direct play.
    const CommandLine both = ParseCommandLine({"--play", "a.sdt", "--scale", "3", "--fullscreen"});
    EXPECT_EQ(std::get<RunOverrides>(both).scale, 3);
    EXPECT_EQ(std::get<RunOverrides>(both).windowMode, F);
    EXPECT_FALSE(std::get<RunOverrides>(ParseCommandLine({"--scale", "3"})).directPlay);
}

TEST(CommandLine, WrongDirectPlayArgumentsAreErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::string position = "--from is a chart position from 0 to 2000, not ";
    const std::string rate = "--rate is a percentage from 50 to 150 in steps of 5, not ";
    // Only plain digits are accepted, so "-0" and "+3" are refused even though they are
    // numerically in range. "4294967371" is 2^32 + 75, which a 32-bit wrap would turn into an
    // allowed 75, yet it must be refused. A rate of 77 is in range but not a step of 5. --from,
    // --mode and --rate are refused without --play.
    const Case cases[] = {
        {{"--play"}, "--play needs a value"},
        {{"--play", ""}, "--play needs a stage file, not \"\""},
        {{"--play="}, "--play needs a stage file, not \"\""},
        {{"--play", "a.sdt", "--play", "b.sdt"}, "--play is given more than once"},
        {{"--play", "a.sdt", "--from"}, "--from needs a value"},
        {{"--play", "a.sdt", "--from", "-1"}, position + "\"-1\""},
        {{"--play", "a.sdt", "--from", "-0"}, position + "\"-0\""},
        {{"--play", "a.sdt", "--from", "+3"}, position + "\"+3\""},
        {{"--play", "a.sdt", "--from", "2001"}, position + "\"2001\""},
        {{"--play", "a.sdt", "--from", "99999999999999999999"},
         position + "\"99999999999999999999\""},
        {{"--play", "a.sdt", "--from", "12x"}, position + "\"12x\""},
        {{"--play", "a.sdt", "--from", " 1"}, position + "\" 1\""},
        {{"--play", "a.sdt", "--from", ""}, position + "\"\""},
        {{"--play", "a.sdt", "--from=0x10"}, position + "\"0x10\""},
        {{"--play", "a.sdt", "--mode"}, "--mode needs a value"},
        {{"--play", "a.sdt", "--mode", "Auto"}, "--mode is normal, easy or auto, not \"Auto\""},
        {{"--play", "a.sdt", "--mode", ""}, "--mode is normal, easy or auto, not \"\""},
        {{"--play", "a.sdt", "--mode", std::string(300, 'e')},
         "--mode is normal, easy or auto, not \"" + std::string(40, 'e') + "...\""},
        {{"--from", "3"}, "--from needs --play FILE"},
        {{"--mode", "auto"}, "--mode needs --play FILE"},
        {{"--rate", "75"}, "--rate needs --play FILE"},
        {{"--play", "a.sdt", "--rate"}, "--rate needs a value"},
        {{"--play", "a.sdt", "--rate", "45"}, rate + "\"45\""},
        {{"--play", "a.sdt", "--rate", "155"}, rate + "\"155\""},
        {{"--play", "a.sdt", "--rate", "77"}, rate + "\"77\""},
        {{"--play", "a.sdt", "--rate", "0"}, rate + "\"0\""},
        {{"--play", "a.sdt", "--rate", "-75"}, rate + "\"-75\""},
        {{"--play", "a.sdt", "--rate", "+75"}, rate + "\"+75\""},
        {{"--play", "a.sdt", "--rate", "75%"}, rate + "\"75%\""},
        {{"--play", "a.sdt", "--rate", "0.75"}, rate + "\"0.75\""},
        {{"--play", "a.sdt", "--rate", ""}, rate + "\"\""},
        {{"--play", "a.sdt", "--rate=4294967371"}, rate + "\"4294967371\""},
        {{"--plays", "a.sdt"}, "unknown option \"--plays\""},
        {{"--play", "a.sdt", "b.sdt"}, "unexpected argument \"b.sdt\""},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* error = std::get_if<ArgumentError>(&parsed);
        ASSERT_NE(error, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error->reason, c.reason) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLine, TheStartOfADirectPlayLiesWithinTheStage) {
    struct Case {
        int from;
        int positionCount;
        bool fits;
    };
    // A start fits only when it lies below the position count. The exception is 0 with no
    // positions, which is accepted.
    const Case cases[] = {
        {0, 0, true},    {0, 1, true},       {1, 1, false},      {36, 37, true},
        {37, 37, false}, {2000, 2001, true}, {1999, 2000, true}, {2000, 2000, false},
    };
    for (const Case& c : cases) {
        const auto wrong = CheckPlayStart(c.from, c.positionCount);
        EXPECT_EQ(!wrong.has_value(), c.fits) << c.from << " of " << c.positionCount;
        if (wrong) {
            // The reason names the last position, count - 1, floored at 0. For example, 37
            // positions give 36, and 0 positions give 0.
            EXPECT_EQ(wrong->reason, "--from is a position from 0 to the stage's end position " +
                                         std::to_string(std::max(c.positionCount - 1, 0)) +
                                         ", not " + std::to_string(c.from));
        }
    }
}

TEST(CommandLine, OverridesHoldOverTheFileAndOnlyWhereGiven) {
    // An empty override leaves the file's values. Each field given on the command line replaces
    // only its own field.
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
    const std::string help = std::string(GameUsage) + "\n" + GameHelp;
    // Besides the options, the help must name the window keys and the preferences file.
    for (const char* text : {"--scale K", "--fullscreen", "--windowed", "--help", "F9", "F10",
                             "F11", "Alt+Enter", "preferences.ini", "--play FILE",
                             "--from POSITION", "--mode MODE", "--rate PERCENT", "MIDI"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

}  // namespace
