// What `tovar_orb --records` prints: each stage's best per mode as an aligned table for people,
// or as CSV for spreadsheets and scripts.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/record_book.h"

namespace records {

// Columns: TITLE, MODE, SCORE, RANK, PLAYS, LAST PLAYED; a header line first, then one line per
// summary. Titles are aligned by the columns a terminal gives them (a Japanese character takes
// two), cut with "..." beyond MaxTitleColumns, and control characters show as "?".
inline constexpr int MaxTitleColumns = 40;
std::string FormatSummaryTable(const std::vector<StageSummary>& summaries);

// The header "title,mode,score,rank,plays,last_played", then one line per summary, CRLF-free;
// a field holding a comma, a quote or a line break is quoted, its quotes doubled.
std::string FormatSummaryCsv(const std::vector<StageSummary>& summaries);

// The columns a terminal uses for UTF-8 text: two for East Asian wide and full-width
// characters, one for the others.
int TerminalColumns(std::string_view utf8);

}  // namespace records

namespace records {

enum class ReportFormat { Table, Csv };

// Exit status of `tovar_orb --records` when there is no database or it cannot be read.
inline constexpr int NoRecordsExitStatus = 1;

// The whole of `tovar_orb --records`: the report on `out`, or why there is none on `err`; the
// answer is the exit status. `path` is RecordsPathOfEnvironment's. Reads only: no lock, no
// window, and the file is never created or changed.
int PrintRecordsReport(ReportFormat format, const std::optional<std::string>& path, std::FILE* out,
                       std::FILE* err);

}  // namespace records
