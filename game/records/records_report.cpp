#include "game/records/records_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace records {

namespace {

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1;  // bytes; a broken sequence counts one byte at a time
};

CodePoint DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) {
        return {U'?', 1};
    }
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {U'?', 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The title as the table shows it: controls replaced, cut to `limit` columns with "...".
std::string TableTitle(std::string_view title, int limit) {
    std::string shown;
    int columns = 0;
    const int total = TerminalColumns(title);
    const int room = total > limit ? limit - 3 : limit;
    for (std::size_t at = 0; at < title.size();) {
        const CodePoint point = DecodeAt(title, at);
        const int width = IsWide(point.value) ? 2 : 1;
        if (columns + width > room) {
            break;
        }
        if (IsControl(point.value) || point.value == U'?') {
            shown += '?';
        } else {
            shown.append(title.substr(at, point.length));
        }
        columns += width;
        at += point.length;
    }
    return total > limit ? shown + "..." : shown;
}

std::string PaddedRight(const std::string& text, int width) {
    return text + std::string(std::max(0, width - TerminalColumns(text)), ' ');
}

std::string PaddedLeft(const std::string& text, int width) {
    return std::string(std::max(0, width - TerminalColumns(text)), ' ') + text;
}

std::string CsvField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(field);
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
        const CodePoint point = DecodeAt(utf8, at);
        columns += IsWide(point.value) ? 2 : 1;
        at += point.length;
    }
    return columns;
}

std::string FormatSummaryTable(const std::vector<StageSummary>& summaries) {
    constexpr int ColumnCount = 6;
    using Row = std::array<std::string, ColumnCount>;
    std::vector<Row> rows = {{"TITLE", "MODE", "SCORE", "RANK", "PLAYS", "LAST PLAYED"}};
    for (const StageSummary& summary : summaries) {
        rows.push_back({TableTitle(summary.title, MaxTitleColumns),
                        std::string(ModeName(summary.mode)), std::to_string(summary.bestScore),
                        summary.rank, std::to_string(summary.plays),
                        TableTitle(summary.lastPlayed, 32)});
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
    if (*state == RecordsFileState::Missing) {
        std::fprintf(err,
                     "tovar_orb: no records yet: %s does not exist (a play in normal or EASY "
                     "mode creates it)\n",
                     path->c_str());
        return NoRecordsExitStatus;
    }
    const auto summaries = ReadStageSummaries(*path);
    if (!summaries) {
        std::fprintf(err, "tovar_orb: cannot read the records in %s: %s\n", path->c_str(),
                     summaries.error().reason.c_str());
        return NoRecordsExitStatus;
    }
    const std::string report =
        format == ReportFormat::Csv ? FormatSummaryCsv(*summaries) : FormatSummaryTable(*summaries);
    std::fwrite(report.data(), 1, report.size(), out);
    return std::fflush(out) == 0 ? 0 : NoRecordsExitStatus;
}

}  // namespace records
