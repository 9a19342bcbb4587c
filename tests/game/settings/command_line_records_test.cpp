#include <gtest/gtest.h>

#include "game/settings/command_line.h"

namespace {

TEST(RecordsCommandLine, RecordsAskForTheReportInItsFormat) {
    struct Case {
        std::vector<std::string> args;
        records::ReportFormat format;
    };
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
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(ParseCommandLine({"--records", "--help"})));
}

TEST(RecordsCommandLine, TheReportTakesNoWindowOptionAndCsvNeedsTheReport) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"--records", "--fullscreen"}, "--records takes only --csv, not \"--fullscreen\""},
        {{"--scale", "2", "--records"}, "--records takes only --csv, not \"--scale\""},
        {{"--records", "x.csv"}, "--records takes only --csv, not \"x.csv\""},
        {{"--csv"}, "unknown option \"--csv\""},
    };
    for (const Case& c : cases) {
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
    const CommandLine report = ParseCommandLine({"--records", "--no-record"});
    ASSERT_TRUE(std::holds_alternative<ArgumentError>(report));
    EXPECT_EQ(std::get<ArgumentError>(report).reason,
              "--records takes only --csv, not \"--no-record\"");
}

TEST(RecordsCommandLine, HelpNamesTheReportAndWhereTheRecordsAre) {
    const std::string help = std::string(GameUsage) + "\n" + GameHelp;
    for (const char* text : {"--records", "--csv", "records.sqlite3", "$XDG_DATA_HOME/tovar_orb/",
                             "~/.local/share/tovar_orb/", "--no-record", "Never recorded", "--from",
                             "test play the editor starts", "only reads"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

}  // namespace
