// The records file among other processes and other files: games racing on a missing file, a
// file of another program at the records path, and paths that are no records file at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/records/record_book.h"
#include "game/records/records_report.h"
#include "tests/game/records_fixture.h"

namespace {

namespace fs = std::filesystem;

// The application id the game's records carry ("TORB"): part of the file format.
constexpr std::int64_t GameApplicationId = 0x544F5242;

// The schema exactly as the first version of the game wrote it, with no application id: its
// players' files must go on working.
constexpr const char* FirstVersionSchema = R"sql(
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
)sql";

constexpr const char* FirstVersionPlay =
    "INSERT INTO plays (played_at, stage_id, file_name, title, mode, key_type, offset_ms, "
    "ending, score, great, good, ok, bad, max_combo, great_ratio, rank) VALUES "
    "('2026-12-01T10:00:00Z', 'old', 'old.sdt', 'Old Stage', 'normal', 0, 0, 'finished', 777, "
    "1, 0, 0, 0, 1, 100, 'MAX')";

std::int64_t IntegerOf(const std::string& path, const std::string& sql) {
    auto db = records::Connection::Open(path, records::OpenMode::ReadOnly, 0);
    EXPECT_TRUE(db.ok());
    if (!db.ok()) {
        return -1;
    }
    const auto value = db->QueryInteger(sql);
    return value.ok() ? *value : -1;
}

std::vector<std::string> CompanionsOf(const std::string& path) {
    std::vector<std::string> found;
    for (const char* ending : {"-wal", "-shm", "-journal"}) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path + ending, error))) {
            found.push_back(ending);
        }
    }
    return found;
}

// Two processes of their own (as two games would be) each add one play to a records file
// that neither finds, released at the same moment by the closing of a pipe they both wait on.
// Answers how many children reported a failed Add.
int RaceTwoWriters(const std::string& path) {
    std::array<int, 2> gate{};
    if (::pipe(gate.data()) != 0) {
        ADD_FAILURE() << "no pipe";
        return 2;
    }
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            char byte = 0;
            (void)!::read(gate[0], &byte, 1);  // returns at the parent's close
            auto book = records::OpenSqliteRecordBook(path);
            const auto added = book->Add(SamplePlay(100 + child));
            ::_exit(added.ok() ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int failed = 0;
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return failed;
}

// Each round starts on a missing file in a folder that exists, as the second game's first play
// finds it while the first game creates it.
TEST(RecordsFile, TwoGamesRacingOnAMissingFileKeepBothPlays) {
    constexpr int Rounds = 40;
    int lostRounds = 0;
    for (int round = 0; round < Rounds; ++round) {
        RecordsFolder f;
        const int failed = RaceTwoWriters(f.path);
        const std::size_t kept = ReadAllPlays(f.path).size();
        if (failed != 0 || kept != 2) {
            ++lostRounds;
            ADD_FAILURE() << "round " << round << ": " << failed << " failed, " << kept
                          << " plays kept";
        }
    }
    EXPECT_EQ(lostRounds, 0);
}

// Files of other programs, each made by a connection of the test's own that is closed before
// the game looks: every one is refused with a reason and left byte for byte as it was, its
// journal mode unchanged and no file left beside it.
TEST(RecordsFile, AnotherProgramsDatabaseAtTheRecordsPathIsLeftExactlyAsItIs) {
    struct Case {
        const char* what;
        std::string sql;
    };
    const std::string ourSchema = std::string(FirstVersionSchema) + FirstVersionPlay + ";";
    const Case cases[] = {
        {"a table of its own, user_version 0",
         "CREATE TABLE notes (x); INSERT INTO notes VALUES (1);"},
        {"a table named plays of its own", "CREATE TABLE plays (a, b); PRAGMA user_version = 1;"},
        {"its own application id over the game's schema",
         ourSchema + "PRAGMA user_version = 1; PRAGMA application_id = 7;"},
        {"the game's schema and one more table", ourSchema + "CREATE TABLE extra (x);"
                                                             "PRAGMA user_version = 1;"},
        {"the game's schema at another version", ourSchema + "PRAGMA user_version = 3;"},
        {"the game's schema without a version", ourSchema},
        {"in WAL mode, a table of its own",
         "PRAGMA journal_mode = WAL; CREATE TABLE notes (x); INSERT INTO notes VALUES (1);"},
        {"only a version", "PRAGMA user_version = 5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsFolder f;
        {
            records::Connection db = f.Other();
            ASSERT_TRUE(db.Execute(c.sql).ok()) << c.sql;
        }
        const std::string before = ReadFileBytes(f.path);
        const std::int64_t walBefore = IntegerOf(f.path,
                                                 "SELECT 1 FROM pragma_journal_mode "
                                                 "WHERE journal_mode = 'wal'");
        {
            auto book = records::OpenSqliteRecordBook(f.path);
            const auto best = book->BestOf("old", records::RecordedMode::Normal);
            ASSERT_FALSE(best.ok());
            EXPECT_NE(best.error().reason.find("not the game's records"), std::string::npos)
                << best.error().reason;
            const auto added = book->Add(SamplePlay());
            ASSERT_FALSE(added.ok());
            EXPECT_EQ(added.error().reason, best.error().reason);
            const auto summaries = records::ReadStageSummaries(f.path);
            ASSERT_FALSE(summaries.ok());
            EXPECT_EQ(summaries.error().reason, best.error().reason);
        }
        EXPECT_EQ(ReadFileBytes(f.path), before);
        EXPECT_EQ(CompanionsOf(f.path), std::vector<std::string>{});
        EXPECT_EQ(IntegerOf(f.path, "SELECT 1 FROM pragma_journal_mode WHERE journal_mode = 'wal'"),
                  walBefore);
    }
}

// Files the first version of the game wrote (its schema, no application id) and the empty
// database it left when its first write failed: read as they are, and taken over (the id set)
// at the next play, with every play they held.
TEST(RecordsFile, FilesOfTheFirstVersionKeepWorkingAndGainTheApplicationId) {
    struct Case {
        const char* what;
        std::string sql;
        std::size_t plays;
    };
    const Case cases[] = {
        {"its schema with a play, in WAL mode",
         std::string("PRAGMA journal_mode = WAL;") + FirstVersionSchema + FirstVersionPlay +
             "; PRAGMA user_version = 1;",
         1},
        {"its schema without a play", std::string(FirstVersionSchema) + "PRAGMA user_version = 1;",
         0},
        {"an empty database in WAL mode", "PRAGMA journal_mode = WAL;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsFolder f;
        {
            records::Connection db = f.Other();
            ASSERT_TRUE(db.Execute(c.sql).ok());
        }
        const std::string before = ReadFileBytes(f.path);
        const auto read = records::ReadStageSummaries(f.path);
        ASSERT_TRUE(read.ok()) << read.error().reason;
        EXPECT_EQ(read->size(), c.plays);
        const auto replay = records::ReadBestReplay(f.path, "old", records::RecordedMode::Normal);
        ASSERT_TRUE(replay.ok()) << replay.error().reason;
        EXPECT_EQ(*replay, std::nullopt);
        EXPECT_EQ(ReadFileBytes(f.path), before) << "the reader changed the file";

        auto book = records::OpenSqliteRecordBook(f.path);
        const auto added = book->Add(SamplePlay());
        ASSERT_TRUE(added.ok()) << added.error().reason;
        const std::vector<records::PlayRecord> plays = ReadAllPlays(f.path);
        ASSERT_EQ(plays.size(), c.plays + 1);
        EXPECT_EQ(plays.back(), SamplePlay());
        EXPECT_EQ(IntegerOf(f.path, "PRAGMA application_id"), GameApplicationId);
        EXPECT_EQ(IntegerOf(f.path, "PRAGMA user_version"), 2);
        if (c.plays == 1) {
            // The old play is a whole play at 100 %, with no key presses or measures kept: it
            // stays the best, has no replay and adds nothing to the weak spots.
            EXPECT_EQ(plays[0].score, 777);
            EXPECT_EQ(plays[0].ratePercent, 100);
            EXPECT_EQ(plays[0].paused, records::Paused::No);
            EXPECT_EQ(plays[0].keyPresses, "");
            EXPECT_EQ(plays[0].measures, std::vector<records::MeasureCounts>{});
            EXPECT_EQ(book->BestOf("old", records::RecordedMode::Normal).value(),
                      (records::BestOfStage{777, "MAX"}));
            EXPECT_EQ(book->BestReplayOf("old", records::RecordedMode::Normal).value(),
                      std::nullopt);
            EXPECT_EQ(book->RecentMeasuresOf("old", 10).value(), records::RecentMeasures{});
        }
    }
}

TEST(RecordsFile, ANewFileCarriesTheApplicationIdAndALaterVersionsFileIsLeftAlone) {
    RecordsFolder f;
    ASSERT_TRUE(records::OpenSqliteRecordBook(f.path)->Add(SamplePlay()).ok());
    EXPECT_EQ(IntegerOf(f.path, "PRAGMA application_id"), GameApplicationId);
    {
        records::Connection db = f.Other();
        ASSERT_TRUE(db.Execute("PRAGMA user_version = 3").ok());
    }
    const std::string before = ReadFileBytes(f.path);
    const auto added = records::OpenSqliteRecordBook(f.path)->Add(SamplePlay());
    ASSERT_FALSE(added.ok());
    EXPECT_NE(added.error().reason.find("newer version"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(f.path), before);
}

// What must never be opened as the records: the book, the select screen's look-up and the
// report all answer at once with a reason and leave the path as it was.
TEST(RecordsFile, PipesDevicesFoldersAndHugeFilesAtTheRecordsPathsAnswerAtOnce) {
    struct Case {
        const char* what;
        std::function<void(RecordsFolder&)> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", [](RecordsFolder& f) { ASSERT_EQ(::mkfifo(f.path.c_str(), 0600), 0); },
         "records.sqlite3 is not a regular file"},
        {"a link to a pipe",
         [](RecordsFolder& f) {
             ASSERT_EQ(::mkfifo(f.folder.File("pipe").c_str(), 0600), 0);
             fs::create_symlink(f.folder.File("pipe"), f.path);
         },
         "records.sqlite3 is not a regular file"},
        {"a link to a device", [](RecordsFolder& f) { fs::create_symlink("/dev/zero", f.path); },
         "records.sqlite3 is not a regular file"},
        {"a folder", [](RecordsFolder& f) { fs::create_directory(f.path); },
         "records.sqlite3 is not a regular file"},
        {"a file far larger than any records",
         [](RecordsFolder& f) {
             WriteFileBytes(f.path, "");
             fs::resize_file(f.path, static_cast<std::uintmax_t>(records::MaxRecordsFileBytes) + 1);
         },
         "records.sqlite3 is far too large"},
        {"a pipe where the game's log goes",
         [](RecordsFolder& f) {
             ASSERT_TRUE(records::OpenSqliteRecordBook(f.path)->Add(SamplePlay()).ok());
             ASSERT_EQ(::mkfifo((f.path + "-wal").c_str(), 0600), 0);
         },
         "records.sqlite3-wal is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsFolder f;
        c.arrange(f);
        const auto started = std::chrono::steady_clock::now();
        auto book = records::OpenSqliteRecordBook(f.path);
        const auto best = book->BestOf("s", records::RecordedMode::Normal);
        const auto added = book->Add(SamplePlay());
        EXPECT_FALSE(added.ok());
        if (!added.ok()) {
            EXPECT_NE(added.error().reason.find(c.reason), std::string::npos)
                << added.error().reason;
        }
        EXPECT_FALSE(best.ok());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const bool logOnly = std::string(c.what).find("log") != std::string::npos;
        const int status =
            records::PrintRecordsReport(records::ReportFormat::Csv, f.path, out, err);
        // The report reads past a pipe at the log as if no game had the file open.
        EXPECT_EQ(status, logOnly ? 0 : records::NoRecordsExitStatus);
        std::fclose(out);
        std::fclose(err);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

// The report's reader never writes: no "-wal" or "-shm" file is made or left, with no game
// running and while one has the file open, and it sees the plays of the running game.
TEST(RecordsFile, TheReaderLeavesNothingBehindAndSeesARunningGamesPlays) {
    RecordsFolder f;
    ASSERT_TRUE(records::OpenSqliteRecordBook(f.path)->Add(SamplePlay(1)).ok());
    ASSERT_EQ(CompanionsOf(f.path), std::vector<std::string>{}) << "the book left its log";
    const std::string before = ReadFileBytes(f.path);
    auto closed = records::ReadStageSummaries(f.path);
    ASSERT_TRUE(closed.ok()) << closed.error().reason;
    EXPECT_EQ(closed->at(0).plays, 1);
    EXPECT_EQ(CompanionsOf(f.path), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(f.path), before);

    {
        auto running = records::OpenSqliteRecordBook(f.path);
        ASSERT_TRUE(running->Add(SamplePlay(2)).ok());  // kept in the game's log for now
        const auto companions = CompanionsOf(f.path);
        auto open = records::ReadStageSummaries(f.path);
        ASSERT_TRUE(open.ok()) << open.error().reason;
        EXPECT_EQ(open->at(0).plays, 2);
        EXPECT_EQ(CompanionsOf(f.path), companions);
    }
    EXPECT_EQ(CompanionsOf(f.path), std::vector<std::string>{});

    RecordsFolder missing;
    EXPECT_FALSE(records::ReadStageSummaries(missing.path).ok());
    EXPECT_FALSE(fs::exists(missing.path));
}

// A folder the player cannot write (and a file they cannot write): the report still reads, and
// a game that can write again afterwards finds nothing of the reader's in its way.
TEST(RecordsFile, TheReaderWorksInAReadOnlyFolderAndAWriterAfterItStillWrites) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes wherever it likes";
    }
    RecordsFolder f;
    ASSERT_TRUE(records::OpenSqliteRecordBook(f.path)->Add(SamplePlay(1)).ok());
    fs::permissions(f.path, fs::perms::owner_read);
    fs::permissions(f.folder.path, fs::perms::owner_read | fs::perms::owner_exec);
    const auto read = records::ReadStageSummaries(f.path);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    EXPECT_EQ(read->at(0).plays, 1);
    fs::permissions(f.folder.path, fs::perms::owner_all);
    EXPECT_EQ(CompanionsOf(f.path), std::vector<std::string>{});
    const auto again = records::ReadStageSummaries(f.path);  // the file alone read-only
    ASSERT_TRUE(again.ok()) << again.error().reason;
    EXPECT_EQ(CompanionsOf(f.path), std::vector<std::string>{});
    fs::permissions(f.path, fs::perms::owner_read | fs::perms::owner_write);
    const auto added = records::OpenSqliteRecordBook(f.path)->Add(SamplePlay(2));
    ASSERT_TRUE(added.ok()) << added.error().reason;
    EXPECT_EQ(ReadAllPlays(f.path).size(), 2u);
}

}  // namespace
