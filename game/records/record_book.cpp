#include "game/records/record_book.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "stage/own_files.h"

namespace records {

namespace {

// Schema version n + 1 is reached by running Migrations[n] on version n; PRAGMA user_version
// holds the version. A later schema appends its step here and never edits an earlier one.
constexpr std::array<const char*, 1> Migrations = {
    R"sql(
CREATE TABLE plays (
    id INTEGER PRIMARY KEY,
    played_at TEXT NOT NULL,
    stage_id TEXT NOT NULL,
    file_name TEXT NOT NULL,
    title TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('normal', 'EASY')),
    key_type INTEGER NOT NULL,
    offset_ms INTEGER NOT NULL,
    ending TEXT NOT NULL CHECK (ending IN ('finished', 'failed')),
    score INTEGER NOT NULL,
    great INTEGER NOT NULL,
    good INTEGER NOT NULL,
    ok INTEGER NOT NULL,
    bad INTEGER NOT NULL,
    max_combo INTEGER NOT NULL,
    great_ratio INTEGER NOT NULL,
    rank TEXT NOT NULL,
    timing_median_ms REAL,
    timing_mean_ms REAL
);
-- The select screen's and the result screen's look-up: the best of one stage and mode.
CREATE INDEX plays_best ON plays (stage_id, mode, score DESC, id);
)sql",
};

constexpr std::int64_t SchemaVersion = Migrations.size();

DbError NewerSchema(std::int64_t version) {
    return DbError{SQLITE_ERROR,
                   "the records were written by a newer version of the game "
                   "(schema " +
                       std::to_string(version) + ")"};
}

DbStatus Migrate(Connection& db) {
    auto version = db.QueryInteger("PRAGMA user_version");
    if (!version) {
        return stage::Fail(version.error());
    }
    if (*version > SchemaVersion) {
        return stage::Fail(NewerSchema(*version));
    }
    for (std::int64_t step = *version; step < SchemaVersion; ++step) {
        const std::string sql = std::string("BEGIN IMMEDIATE;") + Migrations[step] +
                                "PRAGMA user_version = " + std::to_string(step + 1) + ";COMMIT;";
        if (auto done = db.Execute(sql); !done) {
            (void)db.Execute("ROLLBACK");
            return done;
        }
    }
    return std::monostate{};
}

DbResult<Connection> OpenForWriting(const std::string& path) {
    // The data folder is the user's alone: one of someone else's, or a link, is not written to.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (auto prepared = stage::PrepareOwnFolder(folder); !prepared) {
        return stage::Fail(
            DbError{SQLITE_CANTOPEN, folder + ": " + stage::SystemReason(prepared.error())});
    }
    auto db = Connection::Open(path, OpenMode::ReadWriteCreate, RecordsBusyTimeoutMs);
    if (!db) {
        return db;
    }
    // Asked before anything is changed: a file of a later game, or no database at all, is
    // left exactly as it is.
    auto version = db->QueryInteger("PRAGMA user_version");
    if (!version) {
        return stage::Fail(version.error());
    }
    if (*version > SchemaVersion) {
        return stage::Fail(NewerSchema(*version));
    }
    // WAL lets the command line read while the game writes; in WAL, NORMAL keeps the file
    // consistent and only a power cut can lose the last play.
    if (auto done = db->Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"); !done) {
        return stage::Fail(done.error());
    }
    if (auto done = Migrate(*db); !done) {
        return stage::Fail(done.error());
    }
    return db;
}

constexpr const char* BestQuery =
    "SELECT score, rank FROM plays WHERE stage_id = ?1 AND mode = ?2 "
    "ORDER BY score DESC, id LIMIT 1";

DbResult<std::optional<BestOfStage>> QueryBest(Connection& db, const std::string& stageId,
                                               RecordedMode mode) {
    auto statement = db.Prepare(BestQuery);
    if (!statement) {
        return stage::Fail(statement.error());
    }
    statement->Bind(1, stageId);
    statement->Bind(2, ModeName(mode));
    auto step = statement->Step();
    if (!step) {
        return stage::Fail(step.error());
    }
    if (*step == StepResult::Done) {
        return std::optional<BestOfStage>();
    }
    return std::optional<BestOfStage>(
        BestOfStage{statement->ColumnInteger(0), statement->ColumnText(1)});
}

DbStatus InsertPlay(Connection& db, const PlayRecord& play) {
    auto statement = db.Prepare(
        "INSERT INTO plays (played_at, stage_id, file_name, title, mode, key_type, offset_ms, "
        "ending, score, great, good, ok, bad, max_combo, great_ratio, rank, timing_median_ms, "
        "timing_mean_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
        "?15, ?16, ?17, ?18)");
    if (!statement) {
        return stage::Fail(statement.error());
    }
    Statement& insert = *statement;
    insert.Bind(1, play.playedAt);
    insert.Bind(2, play.stageId);
    insert.Bind(3, play.fileName);
    insert.Bind(4, play.title);
    insert.Bind(5, ModeName(play.mode));
    insert.Bind(6, std::int64_t{play.keyType});
    insert.Bind(7, std::int64_t{play.offsetMs});
    insert.Bind(8, EndingName(play.ending));
    const std::int64_t counts[] = {play.score,    play.greatCount, play.goodCount, play.okCount,
                                   play.badCount, play.maxCombo,   play.greatRatio};
    int index = 9;
    for (const std::int64_t count : counts) {
        insert.Bind(index++, count);
    }
    insert.Bind(16, play.rank);
    insert.Bind(17, play.timingMedianMs);
    insert.Bind(18, play.timingMeanMs);
    auto step = insert.Step();
    if (!step) {
        return stage::Fail(step.error());
    }
    return std::monostate{};
}

class SqliteRecordBook final : public RecordBook {
  public:
    explicit SqliteRecordBook(std::string path) : path_(std::move(path)) {}

    DbResult<NewRecord> Add(const PlayRecord& play) override {
        auto db = Opened();
        if (!db) {
            return stage::Fail(db.error());
        }
        Connection& connection = *db.value();
        // IMMEDIATE takes the write lock first, so the best read below cannot go stale.
        if (auto begun = connection.Execute("BEGIN IMMEDIATE"); !begun) {
            return stage::Fail(begun.error());
        }
        auto best = QueryBest(connection, play.stageId, play.mode);
        if (!best) {
            (void)connection.Execute("ROLLBACK");
            return stage::Fail(best.error());
        }
        if (auto inserted = InsertPlay(connection, play); !inserted) {
            (void)connection.Execute("ROLLBACK");
            return stage::Fail(inserted.error());
        }
        if (auto committed = connection.Execute("COMMIT"); !committed) {
            (void)connection.Execute("ROLLBACK");
            return stage::Fail(committed.error());
        }
        const std::int64_t before = best->has_value() ? best->value().score : 0;
        return play.score > before ? NewRecord::Yes : NewRecord::No;
    }

    DbResult<std::optional<BestOfStage>> BestOf(const std::string& stageId,
                                                RecordedMode mode) override {
        // A look-up before the first recorded play finds nothing, and need not make the file.
        std::error_code error;
        if (!connection_ && !std::filesystem::exists(path_, error) && !error) {
            return std::optional<BestOfStage>();
        }
        auto db = Opened();
        if (!db) {
            return stage::Fail(db.error());
        }
        return QueryBest(*db.value(), stageId, mode);
    }

  private:
    // A failed open is tried again at the next call: the player may free the disk or the
    // folder in the meantime.
    DbResult<Connection*> Opened() {
        if (!connection_) {
            auto opened = OpenForWriting(path_);
            if (!opened) {
                return stage::Fail(opened.error());
            }
            connection_.emplace(std::move(opened.value()));
        }
        return &*connection_;
    }

    std::string path_;
    std::optional<Connection> connection_;
};

}  // namespace

std::string_view ModeName(RecordedMode mode) {
    return mode == RecordedMode::Easy ? "EASY" : "normal";
}

std::string_view EndingName(PlayEnding ending) {
    return ending == PlayEnding::Failed ? "failed" : "finished";
}

std::unique_ptr<RecordBook> OpenSqliteRecordBook(const std::string& path) {
    return std::make_unique<SqliteRecordBook>(path);
}

DbResult<std::vector<StageSummary>> ReadStageSummaries(const std::string& path) {
    auto db = Connection::Open(path, OpenMode::ReadOnly, RecordsBusyTimeoutMs);
    if (!db) {
        return stage::Fail(db.error());
    }
    auto version = db->QueryInteger("PRAGMA user_version");
    if (!version) {
        return stage::Fail(version.error());
    }
    if (*version > SchemaVersion) {
        return stage::Fail(NewerSchema(*version));
    }
    std::vector<StageSummary> summaries;
    if (*version == 0) {
        return summaries;  // created, but no play was ever written
    }
    auto statement = db->Prepare(R"sql(
SELECT
    (SELECT title FROM plays AS latest WHERE latest.stage_id = groups.stage_id
        ORDER BY latest.id DESC LIMIT 1),
    groups.mode, best.score, best.rank, groups.plays, groups.last_played
FROM (SELECT stage_id, mode, COUNT(*) AS plays, MAX(played_at) AS last_played
      FROM plays GROUP BY stage_id, mode) AS groups
JOIN plays AS best ON best.id = (
    SELECT id FROM plays WHERE stage_id = groups.stage_id AND mode = groups.mode
    ORDER BY score DESC, id LIMIT 1)
ORDER BY 1, groups.mode DESC, groups.stage_id
)sql");
    if (!statement) {
        return stage::Fail(statement.error());
    }
    for (;;) {
        auto step = statement->Step();
        if (!step) {
            return stage::Fail(step.error());
        }
        if (*step == StepResult::Done) {
            return summaries;
        }
        summaries.push_back(StageSummary{
            .title = statement->ColumnText(0),
            .mode = statement->ColumnText(1) == "EASY" ? RecordedMode::Easy : RecordedMode::Normal,
            .bestScore = statement->ColumnInteger(2),
            .rank = statement->ColumnText(3),
            .plays = statement->ColumnInteger(4),
            .lastPlayed = statement->ColumnText(5),
        });
    }
}

std::optional<std::string> RecordsPath(const char* xdgDataHome, const char* home) {
    const std::filesystem::path relative = std::filesystem::path("tovar_orb") / RecordsFileName;
    // A relative value is no base folder by the XDG rules; it would put the records wherever the
    // game happened to be started.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return (std::filesystem::path(xdgDataHome) / relative).string();
    }
    if (home != nullptr && home[0] == '/') {
        return (std::filesystem::path(home) / ".local" / "share" / relative).string();
    }
    return std::nullopt;
}

std::optional<std::string> RecordsPathOfEnvironment() {
    return RecordsPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace records
