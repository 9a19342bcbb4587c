// A records file in a fresh temporary folder and a play record to write into it, for the
// records tests of the book, the report and the game's screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/records/record_book.h"
#include "game/records/sqlite_db.h"
#include "tests/common/temp_folder.h"

// Every field set to something no default holds, so a field lost on the way shows; only the
// rate and the pause mark are those of a play that may be a best.
inline records::PlayRecord SamplePlay(std::int64_t score = 4321) {
    return records::PlayRecord{
        .playedAt = "2026-12-13T08:30:05Z",
        .stageId = std::string(64, 'a'),
        .fileName = "night, \"train\".sdx",
        .title = "夜行列車, \"Night\"",
        .mode = records::RecordedMode::Easy,
        .keyType = 2,
        .offsetMs = -37,
        .ending = records::PlayEnding::Failed,
        .score = score,
        .greatCount = 11,
        .goodCount = 7,
        .okCount = 5,
        .badCount = 3,
        .maxCombo = 9,
        .greatRatio = 42,
        .rank = "AA",
        .timingMedianMs = -4.5,
        .timingMeanMs = 2.25,
        // A best, as most tests need: at 100 % and never paused.
        .ratePercent = 100,
        .paused = records::Paused::No,
        .keyPresses = "# offset -37\n120 1 down\n180 1 up\n",
        .measures = {{1, 2, 3, 4}, {0, 0, 0, 16}},
    };
}

// Every column of every row, read back with SQL of the test's own.
inline std::vector<records::PlayRecord> ReadAllPlays(const std::string& path) {
    auto db = records::Connection::Open(path, records::OpenMode::ReadOnly, 0);
    EXPECT_TRUE(db.ok());
    std::vector<records::PlayRecord> plays;
    if (!db.ok()) {
        return plays;
    }
    auto statement = db->Prepare(
        "SELECT played_at, stage_id, file_name, title, mode, key_type, offset_ms, ending, score, "
        "great, good, ok, bad, max_combo, great_ratio, rank, timing_median_ms, timing_mean_ms, "
        "rate_percent, paused, key_presses, measures FROM plays ORDER BY id");
    EXPECT_TRUE(statement.ok());
    while (statement.ok()) {
        auto step = statement->Step();
        EXPECT_TRUE(step.ok());
        if (!step.ok() || *step == records::StepResult::Done) {
            break;
        }
        const records::Statement& row = *statement;
        plays.push_back(records::PlayRecord{
            .playedAt = row.ColumnText(0),
            .stageId = row.ColumnText(1),
            .fileName = row.ColumnText(2),
            .title = row.ColumnText(3),
            .mode = row.ColumnText(4) == "EASY" ? records::RecordedMode::Easy
                                                : records::RecordedMode::Normal,
            .keyType = static_cast<int>(row.ColumnInteger(5)),
            .offsetMs = static_cast<int>(row.ColumnInteger(6)),
            .ending = row.ColumnText(7) == "failed" ? records::PlayEnding::Failed
                                                    : records::PlayEnding::Finished,
            .score = row.ColumnInteger(8),
            .greatCount = row.ColumnInteger(9),
            .goodCount = row.ColumnInteger(10),
            .okCount = row.ColumnInteger(11),
            .badCount = row.ColumnInteger(12),
            .maxCombo = row.ColumnInteger(13),
            .greatRatio = row.ColumnInteger(14),
            .rank = row.ColumnText(15),
            .timingMedianMs = row.ColumnReal(16),
            .timingMeanMs = row.ColumnReal(17),
            .ratePercent = row.ColumnInteger(18),
            .paused = row.ColumnInteger(19) != 0 ? records::Paused::Yes : records::Paused::No,
            .keyPresses = row.ColumnText(20),
            .measures = records::ParseMeasuresText(row.ColumnText(21))
                            .value_or(std::vector<records::MeasureCounts>{{-1, -1, -1, -1}}),
        });
    }
    return plays;
}

struct RecordsFolder {
    TempFolder folder;
    std::string path = folder.File("records.sqlite3");

    // A connection of its own, as another process would hold one.
    records::Connection Other() const {
        auto db = records::Connection::Open(path, records::OpenMode::ReadWriteCreate, 0);
        if (!db.ok()) {
            ADD_FAILURE() << db.error().reason;
            std::abort();
        }
        return std::move(db.value());
    }
};
