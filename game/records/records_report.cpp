/*
 * Turns the stage summaries read from the records file into the text of the records report and
 * writes it out. PrintRecordsReport checks the path and inspects the file before anything opens
 * it. It then reads the summaries and hands them to FormatSummaryCsv or FormatSummaryTable. Both
 * formatters pass every text through stage::TerminalSafe. The table also measures each cell with
 * TerminalColumns, where IsWide decides which characters take two columns, and pads each cell to
 * the widest cell of its column.
 */
#include "game/records/records_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "stage/terminal_text.h"

namespace records {

namespace {

// Code points in these ranges count as two terminal columns; everything else counts as one.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

// A text of the table: safe for the terminal, cut to `limit` columns with "...".
std::string TableCell(std::string_view title, int limit) {
    const std::string safe = stage::TerminalSafe(title);
    const int total = TerminalColumns(safe);
    // Text that fits is returned whole. Otherwise characters are kept while they and the three
    // columns of "..." still fit in `limit`. For example, with limit 8 and ten narrow characters,
    // five are kept and the cell is 8 columns wide. A wide character that would cross the boundary
    // is dropped whole, so a character is never split and the cell may end one column short.
    if (total <= limit) {
        return safe;
    }
    std::string shown;
    int columns = 0;
    for (std::size_t at = 0; at < safe.size();) {
        const stage::Utf8Character c = stage::DecodeUtf8At(safe, at);
        const int width = IsWide(c.value) ? 2 : 1;
        if (columns + width > limit - 3) {
            break;
        }
        shown.append(safe, at, c.length);
        columns += width;
        at += c.length;
    }
    return shown + "...";
}

// Padding counts terminal columns, not bytes, so a wide title gets fewer spaces. Text already
// wider than `width` gets no padding at all.
std::string PaddedRight(const std::string& text, int width) {
    return text + std::string(std::max(0, width - TerminalColumns(text)), ' ');
}

std::string PaddedLeft(const std::string& text, int width) {
    return std::string(std::max(0, width - TerminalColumns(text)), ' ') + text;
}

// Safe for the terminal first: a line break of the text becomes "?" like any control, so every
// record stays on its line.
std::string CsvField(std::string_view text) {
    const std::string field = stage::TerminalSafe(text);
    // A field with none of these characters is written bare. Otherwise it is wrapped in quotes and
    // each quote is doubled, so say "a" becomes "say ""a""".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

int TerminalColumns(std::string_view utf8) {
    int columns = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const stage::Utf8Character c = stage::DecodeUtf8At(utf8, at);
        // An invalid sequence counts one column for each step DecodeUtf8At takes over it.
        columns += c.valid && IsWide(c.value) ? 2 : 1;
        at += c.length;
    }
    return columns;
}

// All rows, header included, are built before any line is written, because each column's width is
// the widest cell of that column with the header counted. The title is cut at MaxTitleColumns, the
// rank at 8 columns and the last-played text at 32.
std::string FormatSummaryTable(const std::vector<StageSummary>& summaries) {
    constexpr int ColumnCount = 6;
    using Row = std::array<std::string, ColumnCount>;
    std::vector<Row> rows = {{"TITLE", "MODE", "SCORE", "RANK", "PLAYS", "LAST PLAYED"}};
    for (const StageSummary& summary : summaries) {
        rows.push_back({TableCell(summary.title, MaxTitleColumns),
                        std::string(ModeName(summary.mode)), std::to_string(summary.bestScore),
                        TableCell(summary.rank, 8), std::to_string(summary.plays),
                        TableCell(summary.lastPlayed, 32)});
    }
    std::array<int, ColumnCount> widths{};
    for (const Row& row : rows) {
        for (int column = 0; column < ColumnCount; ++column) {
            widths[column] = std::max(widths[column], TerminalColumns(row[column]));
        }
    }
    // The numbers line up on their last digit, the texts on their first character.
    constexpr std::array<bool, ColumnCount> rightAligned = {false, false, true, false, true, false};
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (int column = 0; column < ColumnCount; ++column) {
            const bool last = column + 1 == ColumnCount;
            // The last column is never padded, so no line ends in spaces. Two spaces separate the
            // columns.
            line += rightAligned[column] ? PaddedLeft(row[column], widths[column])
                    : last               ? row[column]
                                         : PaddedRight(row[column], widths[column]);
            if (!last) {
                line += "  ";
            }
        }
        table += line + "\n";
    }
    return table;
}

// The mode name, score and play count are written unquoted; only the title, rank and last-played
// text go through CsvField. Every line ends with a bare "\n".
std::string FormatSummaryCsv(const std::vector<StageSummary>& summaries) {
    std::string csv = "title,mode,score,rank,plays,last_played\n";
    for (const StageSummary& summary : summaries) {
        csv += CsvField(summary.title) + "," + std::string(ModeName(summary.mode)) + "," +
               std::to_string(summary.bestScore) + "," + CsvField(summary.rank) + "," +
               std::to_string(summary.plays) + "," + CsvField(summary.lastPlayed) + "\n";
    }
    return csv;
}

}  // namespace records

namespace records {

// Each failure writes one line to `err` and returns NoRecordsExitStatus. Only a report that was
// written and flushed returns 0.
int PrintRecordsReport(ReportFormat format, const std::optional<std::string>& path, std::FILE* out,
                       std::FILE* err) {
    if (!path) {
        std::fprintf(err, "tovar_orb: no records: neither XDG_DATA_HOME nor HOME names a folder\n");
        return NoRecordsExitStatus;
    }
    // Asked before SQLite opens anything: a pipe or a device at the path would never answer.
    const auto state = InspectRecordsFile(*path);
    if (!state) {
        std::fprintf(err, "tovar_orb: cannot read the records in %s: %s\n", path->c_str(),
                     state.error().reason.c_str());
        return NoRecordsExitStatus;
    }
    // A missing file is reported, not opened, so the report never creates the database.
    if (*state == RecordsFileState::Missing) {
        std::fprintf(err,
                     "tovar_orb: no records yet: %s does not exist (a play in normal or EASY "
                     "mode creates it)\n",
                     stage::TerminalSafe(*path).c_str());
        return NoRecordsExitStatus;
    }
    const auto summaries = ReadStageSummaries(*path);
    if (!summaries) {
        // Both the path and SQLite's reason are made terminal-safe before they are printed.
        std::fprintf(err, "tovar_orb: cannot read the records in %s: %s\n",
                     stage::TerminalSafe(*path).c_str(),
                     stage::TerminalSafe(summaries.error().reason).c_str());
        return NoRecordsExitStatus;
    }
    const std::string report =
        format == ReportFormat::Csv ? FormatSummaryCsv(*summaries) : FormatSummaryTable(*summaries);
    std::fwrite(report.data(), 1, report.size(), out);
    // A write error that shows up at the flush makes the whole command fail.
    return std::fflush(out) == 0 ? 0 : NoRecordsExitStatus;
}

}  // namespace records
