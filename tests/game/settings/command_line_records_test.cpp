/*
 * Tests the records-related results of ParseCommandLine. --records with --csv or --weak yields a
 * RecordsRequest, and --export-replay yields an ExportReplayRequest. --replay-best and --no-record
 * set fields of RunOverrides. Wrong combinations yield an ArgumentError whose reason text is
 * exact. Each case finds its variant alternative with get_if, and asserts that alternative before
 * reading any field.
 */
#include <gtest/gtest.h>

#include "game/settings/command_line.h"

namespace {

TEST(RecordsCommandLine, RecordsAskForTheReportInItsFormat) {
    struct Case {
        std::vector<std::string> args;
        records::ReportFormat format;
    };
    // --csv may come before or after --records. Without --csv the report is a table.
    const Case cases[] = {
        {{"--records"}, records::ReportFormat::Table},
        {{"--records", "--csv"}, records::ReportFormat::Csv},
        {{"--csv", "--records"}, records::ReportFormat::Csv},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* request = std::get_if<RecordsRequest>(&parsed);
        ASSERT_NE(request, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(request->format, c.format) << ::testing::PrintToString(c.args);
    }
    // --help still wins when --records is given beside it.
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(ParseCommandLine({"--records", "--help"})));
}

TEST(RecordsCommandLine, TheReportTakesNoWindowOptionAndCsvNeedsTheReport) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // --records refuses window options and stray file names, whatever side they stand on. --csv
    // alone is not known as an option.
    const Case cases[] = {
        {{"--records", "--fullscreen"},
         "--records takes only --csv or --weak STAGE, not \"--fullscreen\""},
        {{"--scale", "2", "--records"},
         "--records takes only --csv or --weak STAGE, not \"--scale\""},
        {{"--records", "x.csv"}, "--records takes only --csv or --weak STAGE, not \"x.csv\""},
        {{"--csv"}, "unknown option \"--csv\""},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* error = std::get_if<ArgumentError>(&parsed);
        ASSERT_NE(error, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(RecordsCommandLine, WeakExportReplayAndReplayBestNameAStageAndAMode) {
    // A stage name with a space in it stays a single argument.
    const CommandLine weak = ParseCommandLine({"--records", "--weak", "a b.sdt"});
    ASSERT_TRUE(std::holds_alternative<RecordsRequest>(weak));
    EXPECT_EQ(std::get<RecordsRequest>(weak).weakStage, "a b.sdt");

    struct Export {
        std::vector<std::string> args;
        std::string stage;
        records::RecordedMode mode;
        std::optional<std::string> output;
    };
    // A lone "-" as the output is treated like no output: the output stays empty. --mode may also
    // come before --export-replay.
    const Export exports[] = {
        {{"--export-replay", "s.sdx"}, "s.sdx", records::RecordedMode::Normal, std::nullopt},
        {{"--export-replay", "s.sdx", "-"}, "s.sdx", records::RecordedMode::Normal, std::nullopt},
        {{"--mode", "easy", "--export-replay", "s.sdt", "k.txt"},
         "s.sdt",
         records::RecordedMode::Easy,
         "k.txt"},
    };
    for (const Export& c : exports) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* request = std::get_if<ExportReplayRequest>(&parsed);
        ASSERT_NE(request, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(request->stage, c.stage);
        EXPECT_EQ(request->mode, c.mode);
        EXPECT_EQ(request->output, c.output);
    }

    // --mode after the stage still applies to the best replay, and no direct play is set.
    const CommandLine best = ParseCommandLine({"--replay-best", "s.sdt", "--mode", "easy"});
    ASSERT_TRUE(std::holds_alternative<RunOverrides>(best));
    const RunOverrides& overrides = std::get<RunOverrides>(best);
    ASSERT_TRUE(overrides.replayBest.has_value());
    EXPECT_EQ(overrides.replayBest->file, "s.sdt");
    EXPECT_EQ(overrides.replayBest->mode, PlayMode::Easy);
    EXPECT_FALSE(overrides.directPlay.has_value());

    struct Wrong {
        std::vector<std::string> args;
        std::string reason;
    };
    // An empty stage name counts as missing. --weak and --csv exclude each other. Replays accept
    // only the normal and easy modes. Each export takes a single output file, and window options
    // are refused.
    const Wrong wrongs[] = {
        {{"--records", "--weak"}, "--weak needs a stage file"},
        {{"--records", "--weak", ""}, "--weak needs a stage file"},
        {{"--records", "--csv", "--weak", "a"}, "--weak prints a table only, not --csv"},
        {{"--export-replay"}, "--export-replay needs a stage file"},
        {{"--export-replay", "s", "--mode", "auto"}, "--mode of a replay is normal or easy"},
        {{"--export-replay", "s", "a", "b"}, "--export-replay writes one file, not also \"b\""},
        {{"--export-replay", "s", "--scale", "2"},
         "--export-replay takes only --mode and a file, not \"--scale\""},
        {{"--replay-best"}, "--replay-best needs a stage file"},
        {{"--replay-best", "s", "--mode", "auto"},
         "--replay-best takes only --mode normal or easy beside it"},
        {{"--replay-best", "s", "--play", "t"},
         "--replay-best takes only --mode normal or easy beside it"},
    };
    for (const Wrong& c : wrongs) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* error = std::get_if<ArgumentError>(&parsed);
        ASSERT_NE(error, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error->reason, c.reason);
    }
}

TEST(RecordsCommandLine, NoRecordTurnsTheRunsRecordingOffWithOrWithoutAPlay) {
    struct Case {
        std::vector<std::string> args;
        Recording recording;
        bool directPlay;
    };
    // Recording is on unless --no-record appears, which it may anywhere, with or without --play.
    const Case cases[] = {
        {{}, Recording::On, false},
        {{"--no-record"}, Recording::Off, false},
        {{"--play", "a.sdt", "--from", "8"}, Recording::On, true},
        {{"--play", "a.sdt", "--from", "8", "--mode", "normal", "--no-record"},
         Recording::Off,
         true},
        {{"--no-record", "--play", "a.sdt", "--scale", "2"}, Recording::Off, true},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        const auto* run = std::get_if<RunOverrides>(&parsed);
        ASSERT_NE(run, nullptr) << ::testing::PrintToString(c.args);
        EXPECT_EQ(run->recording, c.recording) << ::testing::PrintToString(c.args);
        EXPECT_EQ(run->directPlay.has_value(), c.directPlay);
    }
    // --no-record has no meaning for the report and is refused beside --records.
    const CommandLine report = ParseCommandLine({"--records", "--no-record"});
    ASSERT_TRUE(std::holds_alternative<ArgumentError>(report));
    EXPECT_EQ(std::get<ArgumentError>(report).reason,
              "--records takes only --csv or --weak STAGE, not \"--no-record\"");
}

TEST(RecordsCommandLine, HelpNamesTheReportAndWhereTheRecordsAre) {
    // The usage and the help are joined with a newline. Each listed fragment must appear somewhere
    // in the result.
    const std::string help = std::string(GameUsage) + "\n" + GameHelp;
    for (const char* text : {"--records", "--csv", "records.sqlite3", "$XDG_DATA_HOME/tovar_orb/",
                             "~/.local/share/tovar_orb/", "--no-record", "Never recorded", "--from",
                             "test play the editor starts", "only reads"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

}  // namespace
