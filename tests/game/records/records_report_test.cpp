/*
 * Tests the records report: the CSV and terminal-table formatters over awkward titles, the width
 * counter behind column alignment, and the printer that opens a records file and writes to two
 * streams. CSV output is parsed back with a reader of the test's own. Table output is split into
 * lines and checked by terminal column, with TerminalColumns measuring each prefix. The printer
 * tests catch both streams in temporary files through Print and take a fresh database path from
 * RecordsFolder. They check the exit status, which stream each message reaches, and that a missing
 * or unreadable file is left as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/records/records_report.h"
#include "tests/game/records_fixture.h"

namespace {

using records::RecordedMode;
using records::StageSummary;

// Splits on '\n' with getline, so a final newline adds no empty last line: "a\nb\n" gives two
// lines, which the line-count checks rely on.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A CSV reader of the test's own, by the rules a spreadsheet follows, so that the writer is
// checked by what comes back out and not by its own logic.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Starts with one row of one empty field; a comma opens a new field and a newline a new row,
    // so text ending in '\n' leaves one empty row behind.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote, so "a""b" reads as a"b;
            // the index then skips the second quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else {
            // A '\r' outside quotes is kept as field text, so a stray one would show in the
            // compared fields.
            rows.back().back() += c;
        }
    }
    // Drops the empty row that the output's final newline opens.
    if (rows.back() == std::vector<std::string>(1)) {
        rows.pop_back();
    }
    return rows;
}

// One title holds a comma, quotes and Japanese, one is empty, one holds a line break, and the last
// record puts control characters into the title, rank and time fields.
const std::vector<StageSummary> Awkward = {
    {"夜行列車, \"Night\" 2", RecordedMode::Normal, 123456, "SSS", 12, "2026-12-13T08:30:05Z"},
    {"Plain", RecordedMode::Easy, 7, "F", 1, "2026-01-01T00:00:00Z"},
    {"", RecordedMode::Normal, 0, "F", 3, "2026-01-02T00:00:00Z"},
    {"line\nbreak", RecordedMode::Normal, 5, "E", 2, "2026-01-03T00:00:00Z"},
    {"a,\"b\"\r\n\x1b]0;owned\x07\x1b[2J", RecordedMode::Easy, 9, "D\x1b[1m", 4,
     "2026-01-04\x1b[0m"},
};

// Line breaks and every other control character of the stored texts reach the terminal as "?",
// so that a title can neither retitle the terminal nor split a record over two lines.
TEST(RecordsReport, CsvRoundTripsTitlesWithCommasQuotesJapaneseAndNoControls) {
    const auto rows = ParseCsv(records::FormatSummaryCsv(Awkward));
    const std::vector<std::vector<std::string>> expected = {
        {"title", "mode", "score", "rank", "plays", "last_played"},
        {"夜行列車, \"Night\" 2", "normal", "123456", "SSS", "12", "2026-12-13T08:30:05Z"},
        {"Plain", "EASY", "7", "F", "1", "2026-01-01T00:00:00Z"},
        {"", "normal", "0", "F", "3", "2026-01-02T00:00:00Z"},
        {"line?break", "normal", "5", "E", "2", "2026-01-03T00:00:00Z"},
        {"a,\"b\"???]0;owned??[2J", "EASY", "9", "D?[1m", "4", "2026-01-04?[0m"},
    };
    EXPECT_EQ(rows, expected);
    const std::string csv = records::FormatSummaryCsv(Awkward);
    EXPECT_EQ(csv.find('\x1b'), std::string::npos);
    EXPECT_EQ(csv.find('\r'), std::string::npos);
    // The header plus one line per record shows that no line break survived, not even inside
    // quotes.
    EXPECT_EQ(Lines(csv).size(), Awkward.size() + 1) << "one line per record";
}

TEST(RecordsReport, TableColumnsLineUpOnTheTerminalWithJapaneseTitles) {
    const std::string table = records::FormatSummaryTable(Awkward);
    const std::vector<std::string> lines = Lines(table);
    // The header and five records.
    ASSERT_EQ(lines.size(), 6u);
    for (const char control : {'\x1b', '\x07', '\r'}) {
        EXPECT_EQ(table.find(control), std::string::npos) << int{control};
    }
    // Every column starts at the same terminal column: find MODE's start in the header, then
    // the mode word at that column of each line.
    const int modeColumn = records::TerminalColumns(lines[0].substr(0, lines[0].find("MODE")));
    const std::string modes[] = {"normal", "EASY", "normal", "normal", "EASY"};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find(modes[i - 1]);
        ASSERT_NE(at, std::string::npos) << lines[i];
        EXPECT_EQ(records::TerminalColumns(lines[i].substr(0, at)), modeColumn) << lines[i];
    }
    // Scores right-aligned: their last digits under SCORE's last letter.
    const int scoreEnd = records::TerminalColumns(
        lines[0].substr(0, lines[0].find("SCORE") + std::string("SCORE").size()));
    const std::string scores[] = {"123456", "7", "0", "5", "9"};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The spaces on both sides keep a short score such as "0" or "5" from matching a digit
        // inside another field; the end column is then measured up to the score's last digit.
        const std::size_t at = lines[i].find(" " + scores[i - 1] + " ");
        ASSERT_NE(at, std::string::npos) << lines[i];
        EXPECT_EQ(records::TerminalColumns(lines[i].substr(0, at + 1 + scores[i - 1].size())),
                  scoreEnd)
            << lines[i];
    }
    EXPECT_NE(lines[4].find("line?break"), std::string::npos) << "a control shown as ?";
}

TEST(RecordsReport, LongTitlesAreCutBetweenCharactersToTheColumnLimit) {
    // An ASCII run, an ASCII run ending in a three-byte character, and a run of three-byte
    // characters, each long enough that the test expects a cut.
    const std::string titles[] = {std::string(500, 'x'), std::string(1000, 'y') + "あ", [] {
                                      std::string t;
                                      for (int i = 0; i < 300; ++i)
                                          t += "あ";
                                      return t;
                                  }()};
    for (const std::string& title : titles) {
        const std::vector<std::string> lines = Lines(records::FormatSummaryTable(
            {{title, RecordedMode::Normal, 1, "F", 1, "2026-01-01T00:00:00Z"}}));
        ASSERT_EQ(lines.size(), 2u);
        const std::string shown = lines[1].substr(0, lines[1].find("..."));
        // The kept prefix plus the three columns of "..." must fit within MaxTitleColumns.
        EXPECT_LE(records::TerminalColumns(shown) + 3, records::MaxTitleColumns);
        EXPECT_NE(lines[1].find("..."), std::string::npos);
        // Still valid UTF-8 of whole characters: the prefix is a prefix of the title.
        EXPECT_EQ(title.rfind(shown, 0), 0u);
    }
}

TEST(RecordsReport, TerminalColumnsCountWideCharactersTwice) {
    EXPECT_EQ(records::TerminalColumns("abc"), 3);
    EXPECT_EQ(records::TerminalColumns("夜行"), 4);
    EXPECT_EQ(records::TerminalColumns("ｱ"), 1);         // half-width katakana
    EXPECT_EQ(records::TerminalColumns("Ａ"), 2);        // full-width Latin
    EXPECT_EQ(records::TerminalColumns("\xff\xfe"), 2);  // broken bytes: one each
}

// The report with its output caught in temporary files.
struct Printed {
    // status is the return value of PrintRecordsReport; out and err hold the bytes written to each
    // stream.
    int status = 0;
    std::string out, err;
};

// Passes two temporary files as the report's out and err streams, then rewinds each one and reads
// it back byte by byte before closing it.
Printed Print(records::ReportFormat format, const std::optional<std::string>& path) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Printed printed;
    printed.status = records::PrintRecordsReport(format, path, out, err);
    for (auto [file, text] : {std::pair{out, &printed.out}, std::pair{err, &printed.err}}) {
        std::rewind(file);
        for (int c; (c = std::fgetc(file)) != EOF;) {
            *text += static_cast<char>(c);
        }
        std::fclose(file);
    }
    return printed;
}

TEST(RecordsReport, WithoutADatabaseOrWithAnUnreadableOneItSaysWhyAndFails) {
    RecordsFolder f;
    // The folder exists, but no records file has been written into it yet.
    const Printed missing = Print(records::ReportFormat::Csv, f.path);
    EXPECT_EQ(missing.status, records::NoRecordsExitStatus);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("no records yet"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(f.path)) << "the report created the file";

    // With no path given, the error text is expected to mention XDG_DATA_HOME.
    const Printed nowhere = Print(records::ReportFormat::Table, std::nullopt);
    EXPECT_EQ(nowhere.status, records::NoRecordsExitStatus);
    EXPECT_NE(nowhere.err.find("XDG_DATA_HOME"), std::string::npos) << nowhere.err;

    // 4096 bytes that are not a database; afterwards the file must still hold exactly these bytes,
    // so the report neither repairs nor overwrites it.
    WriteFileBytes(f.path, std::string(4096, 'g'));
    const Printed garbage = Print(records::ReportFormat::Table, f.path);
    EXPECT_EQ(garbage.status, records::NoRecordsExitStatus);
    EXPECT_EQ(garbage.out, "");
    EXPECT_NE(garbage.err.find("cannot read the records"), std::string::npos) << garbage.err;
    EXPECT_EQ(ReadFileBytes(f.path), std::string(4096, 'g'));
}

TEST(RecordsReport, PrintsTheBookItReads) {
    RecordsFolder f;
    // One play with score 999 through the SQLite book; its CSV row must show the sample's title,
    // mode, rank and time with a play count of 1.
    ASSERT_TRUE(records::OpenSqliteRecordBook(f.path)->Add(SamplePlay(999)).ok());
    const Printed csv = Print(records::ReportFormat::Csv, f.path);
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    const auto rows = ParseCsv(csv.out);
    ASSERT_EQ(rows.size(), 2u) << csv.out;
    EXPECT_EQ(rows[1], (std::vector<std::string>{SamplePlay().title, "EASY", "999", "AA", "1",
                                                 SamplePlay().playedAt}));
    const Printed table = Print(records::ReportFormat::Table, f.path);
    EXPECT_EQ(table.status, 0);
    ASSERT_EQ(Lines(table.out).size(), 2u) << table.out;
    EXPECT_EQ(Lines(table.out)[0].rfind("TITLE", 0), 0u);
}

}  // namespace
