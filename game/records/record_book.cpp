#include "game/records/record_book.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "stage/own_files.h"

namespace records {

namespace {

// Schema version n + 1 is reached by running Migrations[n] on version n; PRAGMA user_version
// holds the version. A later schema appends its step here and never edits an earlier one.
constexpr std::array<const char*, 2> Migrations = {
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
    // The rate and the pause mark (plays of the first schema were all whole plays at 100 %),
    // the key presses in tovar-replay's key file form and the judgements per measure (none kept
    // before: empty).
    R"sql(
ALTER TABLE plays ADD COLUMN rate_percent INTEGER NOT NULL DEFAULT 100;
ALTER TABLE plays ADD COLUMN paused INTEGER NOT NULL DEFAULT 0 CHECK (paused IN (0, 1));
ALTER TABLE plays ADD COLUMN key_presses TEXT NOT NULL DEFAULT '';
ALTER TABLE plays ADD COLUMN measures TEXT NOT NULL DEFAULT '';
-- The weak spots' look-up: a stage's latest plays.
CREATE INDEX plays_recent ON plays (stage_id, id DESC);
)sql",
};

constexpr std::int64_t SchemaVersion = Migrations.size();

// PRAGMA application_id of the records ("TORB"), set in the transaction that creates the
// schema; the first version of the game did not set it.
constexpr std::int64_t RecordsApplicationId = 0x544F5242;

DbError NewerSchema(std::int64_t version) {
    return DbError{SQLITE_ERROR,
                   "the records were written by a newer version of the game "
                   "(schema " +
                       std::to_string(version) + ")"};
}

DbError ForeignFile() {
    return DbError{SQLITE_NOTADB,
                   "the file is not the game's records but another database; it is left as it is"};
}

// The reason names the file, not its folder: the message that shows it names the folder.
DbError FileError(const std::string& path, const std::string& what) {
    return DbError{SQLITE_CANTOPEN, std::filesystem::path(path).filename().string() + " " + what};
}

// The state of one file before SQLite opens it: a pipe at a path SQLite reads would stop the
// game at its first look, and a device or a huge file is no records file.
DbResult<RecordsFileState> InspectFile(const std::string& path, std::int64_t maxBytes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return RecordsFileState::Missing;
        }
        return stage::Fail(FileError(path, std::string("cannot be read: ") + std::strerror(errno)));
    }
    if (!S_ISREG(status.st_mode)) {
        return stage::Fail(FileError(path, "is not a regular file"));
    }
    if (status.st_size > maxBytes) {
        return stage::Fail(FileError(path, "is far too large for the records (" +
                                               std::to_string(status.st_size >> 20) + " MB)"));
    }
    return RecordsFileState::Present;
}

// The companions SQLite opens beside the file: its write-ahead log, the log's shared index and
// the rollback journal. Each is missing or a regular file, or the file is not opened at all.
constexpr std::array<const char*, 3> CompanionEndings = {"-wal", "-shm", "-journal"};

DbStatus CheckCompanions(const std::string& path) {
    for (const char* ending : CompanionEndings) {
        auto state = InspectFile(path + ending, std::numeric_limits<std::int64_t>::max());
        if (!state) {
            return stage::Fail(state.error());
        }
    }
    return std::monostate{};
}

// The schema's objects as SQLite keeps them (kind, name, table and the text that made them),
// without SQLite's own: two files hold the same schema exactly when these texts are equal.
DbResult<std::string> SchemaText(Connection& db) {
    auto statement = db.Prepare(
        "SELECT type, name, tbl_name, sql FROM sqlite_master "
        "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name");
    if (!statement) {
        return stage::Fail(statement.error());
    }
    std::string text;
    for (;;) {
        auto step = statement->Step();
        if (!step) {
            return stage::Fail(step.error());
        }
        if (*step == StepResult::Done) {
            return text;
        }
        for (int column = 0; column < 4; ++column) {
            text += statement->ColumnText(column) + '\x1f';
        }
        text += '\x1e';
    }
}

// The schema of `version` as this game makes it, built in memory from the migrations.
DbResult<std::string> SchemaTextOfVersion(std::int64_t version) {
    auto db = Connection::Open(":memory:", OpenMode::ReadWriteCreate, 0);
    if (!db) {
        return stage::Fail(db.error());
    }
    for (std::int64_t step = 0; step < version; ++step) {
        if (auto done = db->Execute(Migrations[step]); !done) {
            return stage::Fail(done.error());
        }
    }
    return SchemaText(*db);
}

// What the file at the records path holds, read inside the caller's transaction.
struct OurSchema {
    std::int64_t version = 0;  // 0: no schema yet (a new or empty database)
    enum class Marked { No, Yes } marked = Marked::No;  // carries the application id
};

// The file is ours when it carries our application id and the schema of its version, or when
// it carries no id and either nothing at all (a file just made, or an empty database such as
// the first version left when its first write failed) or exactly the schema of its version
// (the first version of the game set no id). Everything else is another program's.
DbResult<OurSchema> FindOurSchema(Connection& db) {
    auto pages = db.QueryInteger("PRAGMA page_count");
    if (!pages) {
        return stage::Fail(pages.error());
    }
    if (*pages == 0) {
        return OurSchema{};
    }
    auto id = db.QueryInteger("PRAGMA application_id");
    auto version = db.QueryInteger("PRAGMA user_version");
    auto schema = SchemaText(db);
    for (const DbError* error : {id ? nullptr : &id.error(), version ? nullptr : &version.error(),
                                 schema ? nullptr : &schema.error()}) {
        if (error != nullptr) {
            return stage::Fail(*error);
        }
    }
    const bool marked = *id == RecordsApplicationId;
    if (!marked && *id != 0) {
        return stage::Fail(ForeignFile());
    }
    if (*version > SchemaVersion || *version < 0) {
        return stage::Fail(marked ? NewerSchema(*version) : ForeignFile());
    }
    auto expected = SchemaTextOfVersion(*version);
    if (!expected) {
        return stage::Fail(expected.error());
    }
    if (*schema != *expected) {
        return stage::Fail(ForeignFile());
    }
    return OurSchema{*version, marked ? OurSchema::Marked::Yes : OurSchema::Marked::No};
}

// The schema is decided and made in one write transaction: of two games that find no file, the
// second reads what the first committed, and a file that is not ours is never written.
DbStatus PrepareSchema(Connection& db) {
    if (auto begun = db.Execute("BEGIN IMMEDIATE"); !begun) {
        return begun;
    }
    auto found = FindOurSchema(db);
    if (!found) {
        (void)db.Execute("ROLLBACK");
        return stage::Fail(found.error());
    }
    std::string sql;
    for (std::int64_t step = found->version; step < SchemaVersion; ++step) {
        sql += Migrations[step];
    }
    if (found->version < SchemaVersion || found->marked == OurSchema::Marked::No) {
        sql += "PRAGMA application_id = " + std::to_string(RecordsApplicationId) +
               ";PRAGMA user_version = " + std::to_string(SchemaVersion) + ";";
    }
    if (auto done = db.Execute(sql + "COMMIT;"); !done) {
        (void)db.Execute("ROLLBACK");
        return done;
    }
    return std::monostate{};
}

DbResult<Connection> OpenForWriting(const std::string& path) {
    auto state = InspectRecordsFile(path);
    if (!state) {
        return stage::Fail(state.error());
    }
    if (auto companions = CheckCompanions(path); !companions) {
        return stage::Fail(companions.error());
    }
    // SQLite would open a file the player made read-only for reading, and make the log's index
    // beside it just as read-only, which would then stop every write after the file is made
    // writable again.
    if (*state == RecordsFileState::Present && ::access(path.c_str(), W_OK) != 0) {
        return stage::Fail(
            FileError(path, std::string("cannot be written: ") + std::strerror(errno)));
    }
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
    if (auto prepared = PrepareSchema(*db); !prepared) {
        return stage::Fail(prepared.error());
    }
    // WAL lets the command line read while the game writes; in WAL, NORMAL keeps the file
    // consistent and only a power cut can lose the last play. The mode needs the file to
    // itself for a moment: while another game holds it, this one writes in the rollback
    // journal's mode, as safely, and a later start switches.
    auto mode = db->QueryText("PRAGMA journal_mode = WAL");
    if (mode && *mode == "wal") {
        if (auto done = db->Execute("PRAGMA synchronous = NORMAL"); !done) {
            return stage::Fail(done.error());
        }
    }
    return db;
}

constexpr const char* BestQuery =
    "SELECT score, rank, offset_ms, key_presses, played_at FROM plays "
    "WHERE stage_id = ?1 AND mode = ?2 AND rate_percent = 100 AND paused = 0 "
    "ORDER BY score DESC, id LIMIT 1";

// The best play's row as a replay; its key presses may be empty (kept by no play of the first
// schema, or beyond the bound).
DbResult<std::optional<BestReplay>> QueryBest(Connection& db, const std::string& stageId,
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
        return std::optional<BestReplay>();
    }
    return std::optional<BestReplay>(BestReplay{
        .score = statement->ColumnInteger(0),
        .rank = statement->ColumnText(1),
        .offsetMs = statement->ColumnInteger(2),
        .keyPresses = statement->ColumnText(3),
        .playedAt = statement->ColumnText(4),
    });
}

DbResult<std::optional<BestReplay>> QueryBestReplay(Connection& db, const std::string& stageId,
                                                    RecordedMode mode) {
    auto best = QueryBest(db, stageId, mode);
    if (best && best->has_value() && best->value().keyPresses.empty()) {
        return std::optional<BestReplay>();
    }
    return best;
}

DbResult<RecentMeasures> QueryRecentMeasures(Connection& db, const std::string& stageId,
                                             int plays) {
    auto statement = db.Prepare(
        "SELECT measures FROM plays WHERE stage_id = ?1 AND measures != '' "
        "ORDER BY id DESC LIMIT ?2");
    if (!statement) {
        return stage::Fail(statement.error());
    }
    statement->Bind(1, stageId);
    statement->Bind(2, std::int64_t{std::max(plays, 0)});
    RecentMeasures recent;
    for (;;) {
        auto step = statement->Step();
        if (!step) {
            return stage::Fail(step.error());
        }
        if (*step == StepResult::Done) {
            return recent;
        }
        // A text this game did not write is passed over, not taken for a play of no notes.
        if (auto measures = ParseMeasuresText(statement->ColumnText(0))) {
            recent.push_back(std::move(*measures));
        }
    }
}

DbStatus InsertPlay(Connection& db, const PlayRecord& play) {
    auto statement = db.Prepare(
        "INSERT INTO plays (played_at, stage_id, file_name, title, mode, key_type, offset_ms, "
        "ending, score, great, good, ok, bad, max_combo, great_ratio, rank, timing_median_ms, "
        "timing_mean_ms, rate_percent, paused, key_presses, measures) VALUES (?1, ?2, ?3, ?4, ?5, "
        "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)");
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
    insert.Bind(19, play.ratePercent);
    insert.Bind(20, std::int64_t{play.paused == Paused::Yes ? 1 : 0});
    // An empty text, not NULL: the column holds "" for presses not kept.
    insert.Bind(21, play.keyPresses.size() <= MaxRecordedKeyPressBytes ? play.keyPresses
                                                                       : std::string_view(""));
    insert.Bind(22, play.measures.size() <= MaxRecordedMeasures ? MeasuresText(play.measures)
                                                                : std::string());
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
        return CountsAsBest(play) && play.score > before ? NewRecord::Yes : NewRecord::No;
    }

    DbResult<std::optional<BestOfStage>> BestOf(const std::string& stageId,
                                                RecordedMode mode) override {
        auto best = Looked([&](Connection& db) { return QueryBest(db, stageId, mode); },
                           std::optional<BestReplay>());
        if (!best) {
            return stage::Fail(best.error());
        }
        if (!best->has_value()) {
            return std::optional<BestOfStage>();
        }
        return std::optional<BestOfStage>(BestOfStage{best->value().score, best->value().rank});
    }

    DbResult<std::optional<BestReplay>> BestReplayOf(const std::string& stageId,
                                                     RecordedMode mode) override {
        return Looked([&](Connection& db) { return QueryBestReplay(db, stageId, mode); },
                      std::optional<BestReplay>());
    }

    DbResult<RecentMeasures> RecentMeasuresOf(const std::string& stageId, int plays) override {
        return Looked([&](Connection& db) { return QueryRecentMeasures(db, stageId, plays); },
                      RecentMeasures());
    }

  private:
    // A look-up before the first recorded play finds nothing (`none`), and need not make the
    // file.
    template <typename Query, typename Value>
    DbResult<Value> Looked(const Query& query, Value none) {
        if (!connection_) {
            auto state = InspectRecordsFile(path_);
            if (!state) {
                return stage::Fail(state.error());
            }
            if (*state == RecordsFileState::Missing) {
                return none;
            }
        }
        auto db = Opened();
        if (!db) {
            return stage::Fail(db.error());
        }
        return query(*db.value());
    }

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

// What tells a changed file from the same one: where it is, its size and its times.
struct FileFingerprint {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileFingerprint&) const = default;
};

DbResult<FileFingerprint> Fingerprint(const std::string& path) {
    if (auto state = InspectRecordsFile(path); !state) {
        return stage::Fail(state.error());
    } else if (*state == RecordsFileState::Missing) {
        return stage::Fail(FileError(path, "does not exist"));
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return stage::Fail(FileError(path, std::string("cannot be read: ") + std::strerror(errno)));
    }
    constexpr std::int64_t NsPerSecond = 1'000'000'000;
    return FileFingerprint{
        status.st_dev,
        status.st_ino,
        status.st_size,
        status.st_mtim.tv_sec * NsPerSecond + status.st_mtim.tv_nsec,
        status.st_ctim.tv_sec * NsPerSecond + status.st_ctim.tv_nsec,
    };
}

// Both files a game in WAL mode keeps beside the records while it has them open, as regular
// files: only then does a reader neither create one nor wait on a pipe.
bool WriterFilesPresent(const std::string& path) {
    for (const char* ending : {"-wal", "-shm"}) {
        auto state = InspectFile(path + ending, std::numeric_limits<std::int64_t>::max());
        if (!state || *state == RecordsFileState::Missing) {
            return false;
        }
    }
    return true;
}

// Each stage and mode with its best counted play; a stage played only at other rates or
// paused shows score 0 and no rank. The first schema knew no rates and no pauses.
std::string SummaryQuery(std::int64_t version) {
    const std::string counted = version >= 2 ? " AND rate_percent = 100 AND paused = 0" : "";
    return R"sql(
SELECT
    (SELECT title FROM plays AS latest WHERE latest.stage_id = groups.stage_id
        ORDER BY latest.id DESC LIMIT 1),
    groups.mode, COALESCE(best.score, 0), COALESCE(best.rank, ''), groups.plays,
    groups.last_played
FROM (SELECT stage_id, mode, COUNT(*) AS plays, MAX(played_at) AS last_played
      FROM plays GROUP BY stage_id, mode) AS groups
LEFT JOIN plays AS best ON best.id = (
    SELECT id FROM plays WHERE stage_id = groups.stage_id AND mode = groups.mode)sql" +
           counted + R"sql(
    ORDER BY score DESC, id LIMIT 1)
ORDER BY 1, groups.mode DESC, groups.stage_id
)sql";
}

DbResult<std::vector<StageSummary>> QuerySummaries(Connection& db, std::int64_t version) {
    std::vector<StageSummary> summaries;
    auto statement = db.Prepare(SummaryQuery(version));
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

// The schema check and the query in one read transaction, so both see the same file. A file
// with no schema yet answers `none`; the query is told the schema's version.
template <typename Query, typename Value>
DbResult<Value> ReadWith(const std::string& path, OpenMode mode, const Query& query,
                         const Value& none) {
    auto db = Connection::Open(path, mode, RecordsBusyTimeoutMs);
    if (!db) {
        return stage::Fail(db.error());
    }
    if (auto begun = db->Execute("BEGIN"); !begun) {
        return stage::Fail(begun.error());
    }
    auto found = FindOurSchema(*db);
    DbResult<Value> read = none;
    if (!found) {
        read = stage::Fail(found.error());
    } else if (found->version > 0) {  // else created, but no play was ever written
        read = query(*db, found->version);
    }
    (void)db->Execute("COMMIT");
    return read;
}

// Reads without writing: see ReadStageSummaries.
template <typename Query, typename Value>
DbResult<Value> ReadUnchanged(const std::string& path, const Query& query, const Value& none) {
    // A game that has the file open keeps its log and the log's index beside it; reading
    // through them sees its latest plays and creates nothing. Without them every play is in the
    // file itself, which a read as an unchanging file sees whole without making them.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto before = Fingerprint(path);
        if (!before) {
            return stage::Fail(before.error());
        }
        if (WriterFilesPresent(path)) {
            auto shared = ReadWith(path, OpenMode::ReadOnly, query, none);
            if (shared) {
                return shared;
            }
            // The index cannot be used (left read-only, or in a folder that cannot be
            // written): what the game last wrote into the file itself is all there is to read.
        }
        auto read = ReadWith(path, OpenMode::ReadOnlyUnchanging, query, none);
        auto after = Fingerprint(path);
        if (!after) {
            return stage::Fail(after.error());
        }
        if (*before == *after) {
            return read;
        }
        // A game wrote its log into the file during the read: read again.
    }
    return stage::Fail(DbError{SQLITE_BUSY, "the records kept changing while they were read"});
}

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

DbResult<RecordsFileState> InspectRecordsFile(const std::string& path) {
    return InspectFile(path, MaxRecordsFileBytes);
}

DbResult<std::vector<StageSummary>> ReadStageSummaries(const std::string& path) {
    return ReadUnchanged(path, QuerySummaries, std::vector<StageSummary>());
}

DbResult<std::optional<BestReplay>> ReadBestReplay(const std::string& path,
                                                   const std::string& stageId, RecordedMode mode) {
    return ReadUnchanged(
        path,
        [&](Connection& db, std::int64_t version) -> DbResult<std::optional<BestReplay>> {
            if (version < 2) {
                return std::optional<BestReplay>();  // the first schema kept no key presses
            }
            return QueryBestReplay(db, stageId, mode);
        },
        std::optional<BestReplay>());
}

DbResult<RecentMeasures> ReadRecentMeasures(const std::string& path, const std::string& stageId,
                                            int plays) {
    return ReadUnchanged(
        path,
        [&](Connection& db, std::int64_t version) -> DbResult<RecentMeasures> {
            if (version < 2) {
                return RecentMeasures();  // the first schema kept no measures
            }
            return QueryRecentMeasures(db, stageId, plays);
        },
        RecentMeasures());
}

bool CountsAsBest(const PlayRecord& play) {
    return play.ratePercent == NormalRatePercent && play.paused == Paused::No;
}

std::string MeasuresText(const std::vector<MeasureCounts>& measures) {
    std::string text;
    for (const MeasureCounts& m : measures) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(m.great) + '/' + std::to_string(m.good) + '/' +
                std::to_string(m.ok) + '/' + std::to_string(m.miss);
    }
    return text;
}

std::optional<std::vector<MeasureCounts>> ParseMeasuresText(std::string_view text) {
    std::vector<MeasureCounts> measures;
    std::size_t at = 0;
    // A count of a measure is at most its 16 notes; four digits leave room and bound the work.
    const auto number = [&](char end) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || (at < text.size() ? text[at] != end : end != '\0')) {
            return std::nullopt;
        }
        if (at < text.size()) {
            ++at;
        }
        return value;
    };
    while (at < text.size()) {
        if (measures.size() >= MaxRecordedMeasures) {
            return std::nullopt;
        }
        const auto great = number('/');
        const auto good = great ? number('/') : std::nullopt;
        const auto ok = good ? number('/') : std::nullopt;
        const bool last = text.find(' ', at) == std::string_view::npos;
        const auto miss = ok ? number(last ? '\0' : ' ') : std::nullopt;
        if (!miss) {
            return std::nullopt;
        }
        measures.push_back({*great, *good, *ok, *miss});
        if (!last && at >= text.size()) {
            return std::nullopt;  // a blank at the end
        }
    }
    return measures;
}

std::optional<std::string> RecordsPath(const stage::UserVariables& variables) {
    const std::optional<std::string> data =
        stage::UserFolderPath(stage::UserFolder::Data, variables);
    if (!data) {
        return std::nullopt;
    }
    return *data + "tovar_orb/" + RecordsFileName;
}

std::optional<std::string> RecordsPathOfEnvironment() {
    return RecordsPath(stage::UserVariablesOfEnvironment());
}

}  // namespace records
