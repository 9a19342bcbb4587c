/*
 * Tests the SQLite record book and the readers beside it: adding plays and deciding new records,
 * the best and its replay per stage and mode, recent measures, the measures text, the schema
 * version, journal mode and index, refusals of faulty or foreign files, lock contention, stage
 * summaries and the records path from the environment. A book comes from
 * OpenSqliteRecordBook(path) and its answers are checked both through the book and through the
 * free readers ReadAllPlays, ReadStageSummaries and ReadRecentMeasures, which open the file
 * themselves. f.Other() gives a second connection to the same file, used to tamper with it or to
 * hold locks while the book works. A look-up alone never creates the file; the first Add does.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/records/record_book.h"
#include "tests/game/records_fixture.h"

namespace {

using records::BestOfStage;
using records::NewRecord;
using records::PlayRecord;
using records::RecordedMode;

// Every field but stage, mode and rank is SamplePlay's for the given score, so plays built here
// differ only in what a test sets; the rank defaults to "B".
PlayRecord PlayOf(const std::string& stage, RecordedMode mode, std::int64_t score,
                  const std::string& rank = "B") {
    PlayRecord play = SamplePlay(score);
    play.stageId = stage;
    play.mode = mode;
    play.rank = rank;
    return play;
}

// The second play has both timing columns absent; reading back in insertion order shows they come
// back as nullopt rather than as zero.
TEST(RecordBook, EveryFieldReadsBackAsWritten) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    PlayRecord untimed = SamplePlay(0);
    untimed.timingMedianMs = std::nullopt;
    untimed.timingMeanMs = std::nullopt;
    untimed.mode = RecordedMode::Normal;
    untimed.ending = records::PlayEnding::Finished;
    ASSERT_TRUE(book->Add(SamplePlay()).ok());
    ASSERT_TRUE(book->Add(untimed).ok());
    EXPECT_EQ(ReadAllPlays(f.path), (std::vector<PlayRecord>{SamplePlay(), untimed}));
}

// The path lies two folders deep under folders that do not exist yet, so the first Add must make
// them as well as the file.
TEST(RecordBook, TheFirstPlayCreatesTheFileWithItsFolderInWalModeWithASchemaVersion) {
    RecordsFolder f;
    const std::string path = f.folder.File("data/tovar_orb/records.sqlite3");
    auto book = records::OpenSqliteRecordBook(path);
    const auto before = book->BestOf("x", RecordedMode::Normal);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(*before, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(path)) << "created by a look-up";
    ASSERT_TRUE(book->Add(SamplePlay()).ok());
    ASSERT_TRUE(std::filesystem::exists(path));
    auto db = records::Connection::Open(path, records::OpenMode::ReadOnly, 0);
    ASSERT_TRUE(db.ok());
    // Schema version 2 is the one the book writes; journal_mode is read through Prepare and Step
    // because its answer is text, not an integer.
    EXPECT_EQ(db->QueryInteger("PRAGMA user_version").value(), 2);
    auto mode = db->Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.ok());
    ASSERT_EQ(mode->Step().value(), records::StepResult::Row);
    EXPECT_EQ(mode->ColumnText(0), "wal");
}

// The steps run in order and each expectation depends on those before it: 400 does not beat 500, a
// second 500 only ties it, and 501 beats it, while the Easy play and stage s2 start from no best
// of their own.
TEST(RecordBook, TheBestIsPerStageAndModeAndNewRecordsBeatIt) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    struct Step {
        std::string stage;
        RecordedMode mode;
        std::int64_t score;
        std::string rank;
        NewRecord expected;
    };
    const Step steps[] = {
        {"s1", RecordedMode::Normal, 0, "F", NewRecord::No},  // nothing to beat with 0
        {"s1", RecordedMode::Normal, 500, "C", NewRecord::Yes},
        {"s1", RecordedMode::Normal, 400, "B", NewRecord::No},
        {"s1", RecordedMode::Normal, 500, "A", NewRecord::No},   // equal is no record
        {"s1", RecordedMode::Easy, 100, "D", NewRecord::Yes},    // another mode: its own best
        {"s2", RecordedMode::Normal, 300, "E", NewRecord::Yes},  // another stage
        {"s1", RecordedMode::Normal, 501, "S", NewRecord::Yes},
    };
    for (const Step& step : steps) {
        const auto added = book->Add(PlayOf(step.stage, step.mode, step.score, step.rank));
        ASSERT_TRUE(added.ok()) << added.error().reason;
        EXPECT_EQ(*added, step.expected) << step.stage << " " << step.score;
    }
    struct Look {
        std::string stage;
        RecordedMode mode;
        // After all the steps the best carries the rank of the play that set it, so s1 Normal is
        // 501 with "S", not any earlier rank.
        std::optional<BestOfStage> best;
    };
    const Look looks[] = {
        {"s1", RecordedMode::Normal, BestOfStage{501, "S"}},
        {"s1", RecordedMode::Easy, BestOfStage{100, "D"}},
        {"s2", RecordedMode::Normal, BestOfStage{300, "E"}},
        {"s2", RecordedMode::Easy, std::nullopt},
        {"s3", RecordedMode::Normal, std::nullopt},
    };
    for (const Look& look : looks) {
        const auto best = book->BestOf(look.stage, look.mode);
        ASSERT_TRUE(best.ok());
        EXPECT_EQ(*best, look.best) << look.stage << " " << records::ModeName(look.mode);
    }
}

// Plays at another rate and paused plays are kept with their marks, but are never a best, a new
// record or a replay; the report counts them among the plays.
TEST(RecordBook, RatePlaysAndPausedPlaysAreKeptButNeverBests) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    PlayRecord slow = PlayOf("s", RecordedMode::Normal, 900, "S");
    slow.ratePercent = 75;
    PlayRecord paused = PlayOf("s", RecordedMode::Normal, 950, "S");
    paused.paused = records::Paused::Yes;
    PlayRecord fast = PlayOf("s", RecordedMode::Normal, 990, "MAX");
    fast.ratePercent = 150;
    for (const PlayRecord& play : {slow, paused, fast}) {
        // Each of the three answers No even though no best exists yet and their scores are high.
        EXPECT_EQ(book->Add(play).value(), NewRecord::No);
    }
    EXPECT_EQ(book->BestOf("s", RecordedMode::Normal).value(), std::nullopt);
    EXPECT_EQ(book->BestReplayOf("s", RecordedMode::Normal).value(), std::nullopt);
    // A whole play at 100 % with score 100 becomes the first best, below all three earlier scores,
    // since those never count.
    PlayRecord whole = PlayOf("s", RecordedMode::Normal, 100, "F");
    whole.keyPresses = "5 2 down\n";
    EXPECT_EQ(book->Add(whole).value(), NewRecord::Yes);
    EXPECT_EQ(book->BestOf("s", RecordedMode::Normal).value(), (BestOfStage{100, "F"}));
    const auto replay = book->BestReplayOf("s", RecordedMode::Normal).value();
    ASSERT_TRUE(replay.has_value());
    EXPECT_EQ(replay->keyPresses, "5 2 down\n");
    EXPECT_EQ(replay->offsetMs, -37);
    // All four plays are kept in the order added, with their rates and pause marks.
    EXPECT_EQ(ReadAllPlays(f.path), (std::vector<PlayRecord>{slow, paused, fast, whole}));
    const auto summaries = records::ReadStageSummaries(f.path).value();
    ASSERT_EQ(summaries.size(), 1U);
    EXPECT_EQ(summaries[0].bestScore, 100);
    // The summary's best comes only from the whole play, but its play count includes all four.
    EXPECT_EQ(summaries[0].plays, 4);
}

// A key file beyond the bound is not kept (the play is); a best without kept presses has no
// replay.
TEST(RecordBook, KeyPressesBeyondTheBoundAreNotKept) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    PlayRecord huge = PlayOf("s", RecordedMode::Easy, 10);
    // One byte past the bound; the play is still added, with its key presses kept as an empty
    // text.
    huge.keyPresses = std::string(records::MaxRecordedKeyPressBytes + 1, '#');
    ASSERT_TRUE(book->Add(huge).ok());
    EXPECT_EQ(ReadAllPlays(f.path).at(0).keyPresses, "");
    EXPECT_EQ(book->BestReplayOf("s", RecordedMode::Easy).value(), std::nullopt);
}

// The latest plays' measures of one stage in every mode, latest first, at most as many as
// asked; plays that kept none, and texts this game did not write, are passed over.
TEST(RecordBook, RecentMeasuresAreTheStagesLatestPlays) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    // Stage "s" gets scores 0 (Normal), 1 (Easy), 3 (Easy) and 4 (Normal at 50 %); score 2 goes to
    // "other". Each keeps one measure whose first count is its score.
    for (int i = 0; i < 5; ++i) {
        PlayRecord play = PlayOf(i == 2 ? "other" : "s",
                                 i % 2 == 0 ? RecordedMode::Normal : RecordedMode::Easy, i);
        play.measures = {records::MeasureCounts{i, 0, 0, 1}};
        play.ratePercent = i == 4 ? 50 : 100;
        ASSERT_TRUE(book->Add(play).ok());
    }
    PlayRecord none = PlayOf("s", RecordedMode::Normal, 5);
    none.measures.clear();
    ASSERT_TRUE(book->Add(none).ok());
    // Score 3's measures become a text the parser refuses, as if another program had written it.
    ASSERT_TRUE(f.Other().Execute("UPDATE plays SET measures = '1/2' WHERE score = 3").ok());
    using M = records::MeasureCounts;
    // Modes and rates are mixed and "other" is left out; score 5 kept no measures and score 3 is
    // unreadable, so three plays remain, latest first.
    EXPECT_EQ(book->RecentMeasuresOf("s", 10).value(),
              (records::RecentMeasures{{M{4, 0, 0, 1}}, {M{1, 0, 0, 1}}, {M{0, 0, 0, 1}}}));
    // A limit of 1 still yields score 4, so the play that kept none is not counted against the
    // limit.
    EXPECT_EQ(book->RecentMeasuresOf("s", 1).value(), (records::RecentMeasures{{M{4, 0, 0, 1}}}));
    // Of the last two plays one holds a text of another program: one play's measures.
    EXPECT_EQ(records::ReadRecentMeasures(f.path, "s", 2).value(),
              (records::RecentMeasures{{M{4, 0, 0, 1}}}));
    // Limits 2 and 3 here show the refused text of score 3 does use up a place: 2 covers scores 4
    // and 3, and 3 also reaches score 1.
    EXPECT_EQ(records::ReadRecentMeasures(f.path, "s", 3).value(),
              (records::RecentMeasures{{M{4, 0, 0, 1}}, {M{1, 0, 0, 1}}}));
}

// Measures are written as four slash-separated counts each, joined by single spaces; an empty text
// parses as no measures.
TEST(RecordBook, MeasuresTextRoundTripsAndRefusesOtherTexts) {
    using M = records::MeasureCounts;
    const std::vector<M> measures = {{16, 0, 0, 0}, {0, 1, 2, 3}};
    EXPECT_EQ(records::MeasuresText(measures), "16/0/0/0 0/1/2/3");
    EXPECT_EQ(records::ParseMeasuresText("16/0/0/0 0/1/2/3"), measures);
    EXPECT_EQ(records::ParseMeasuresText(""), std::vector<M>{});
    // Refused: three or five counts, spaces at either end or doubled, a non-digit, a negative
    // count and an out-of-range count.
    for (const char* wrong : {"1/2/3", "1/2/3/4 ", " 1/2/3/4", "1/2/3/x", "1/2/3/4/5", "-1/2/3/4",
                              "99999/0/0/0", "1/2/3/4  1/2/3/4"}) {
        EXPECT_EQ(records::ParseMeasuresText(wrong), std::nullopt) << wrong;
    }
    std::string tooMany;
    // Builds one measure more than MaxRecordedMeasures, which the parser must refuse as a whole.
    for (std::size_t i = 0; i <= records::MaxRecordedMeasures; ++i) {
        tooMany += i == 0 ? "0/0/0/0" : " 0/0/0/0";
    }
    EXPECT_EQ(records::ParseMeasuresText(tooMany), std::nullopt);
}

TEST(RecordBook, OfEqualBestsTheEarliestGivesTheRank) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    ASSERT_TRUE(book->Add(PlayOf("s", RecordedMode::Normal, 700, "A")).ok());
    ASSERT_TRUE(book->Add(PlayOf("s", RecordedMode::Normal, 700, "AA")).ok());
    // The second 700 only ties, so the rank stays that of the first play.
    EXPECT_EQ(book->BestOf("s", RecordedMode::Normal).value(), (BestOfStage{700, "A"}));
}

TEST(RecordBook, TheBestLookUpUsesTheIndex) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    ASSERT_TRUE(book->Add(SamplePlay()).ok());
    records::Connection db = f.Other();
    // The query mirrors the best look-up; the fourth column of EXPLAIN QUERY PLAN is its detail
    // text, and no temporary B-tree means the ordering is served by the index rather than by a
    // sort.
    auto plan = db.Prepare(
        "EXPLAIN QUERY PLAN SELECT score, rank FROM plays WHERE stage_id = 'x' AND mode = "
        "'normal' ORDER BY score DESC, id LIMIT 1");
    ASSERT_TRUE(plan.ok());
    std::string details;
    while (plan->Step().value() == records::StepResult::Row) {
        details += plan->ColumnText(3) + ";";
    }
    EXPECT_NE(details.find("USING INDEX plays_best"), std::string::npos) << details;
    EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << details;
}

TEST(RecordBook, ARecordsFileOfANewerSchemaIsLeftAlone) {
    RecordsFolder f;
    {
        records::Connection db = f.Other();
        // A later game's file carries the game's application id ("TORB") as every one does.
        ASSERT_TRUE(db.Execute("CREATE TABLE later (x); PRAGMA user_version = 7;"
                               "PRAGMA application_id = 1414484546;")
                        .ok());
    }
    // After the refused Add the bytes must be unchanged, and the reporting reader refuses the file
    // as well.
    const std::string before = ReadFileBytes(f.path);
    auto book = records::OpenSqliteRecordBook(f.path);
    const auto added = book->Add(SamplePlay());
    ASSERT_FALSE(added.ok());
    EXPECT_NE(added.error().reason.find("newer version"), std::string::npos)
        << added.error().reason;
    EXPECT_FALSE(records::ReadStageSummaries(f.path).ok());
    EXPECT_EQ(ReadFileBytes(f.path), before);
}

// Each way the file can be out of reach: the book answers an error with a reason, never
// throws, and leaves whatever is at the path as it was.
TEST(RecordBook, FaultsAnswerAnErrorAndLeaveThePlayersFileAlone) {
    struct Case {
        std::string what;
        std::function<void(RecordsFolder&)> arrange;
        // Cases that rely on file permissions, which the effective root user ignores.
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a folder where the file should be",
         [](RecordsFolder& f) { std::filesystem::create_directory(f.path); }},
        {"a file of garbage",
         [](RecordsFolder& f) { WriteFileBytes(f.path, std::string(3000, '\x7f') + "garbage"); }},
        {"the data folder cannot be made: a file holds its name",
         [](RecordsFolder& f) {
             // A plain file named "data" stands where the book must create a folder.
             WriteFileBytes(f.folder.path / "data", "not a folder");
             f.path = f.folder.File("data/tovar_orb/records.sqlite3");
         }},
        {"an unwritable folder",
         [](RecordsFolder& f) {
             std::filesystem::permissions(f.folder.path, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
         },
         true},
        {"a read-only file",
         [](RecordsFolder& f) {
             { (void)records::OpenSqliteRecordBook(f.path)->Add(SamplePlay()); }
             std::filesystem::permissions(f.path, std::filesystem::perms::owner_read);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && geteuid() == 0) {
            continue;  // root writes wherever it likes
        }
        RecordsFolder f;
        c.arrange(f);
        // Bytes are compared only where a regular file existed; a folder or missing path has
        // nothing to compare.
        const bool wasFile = std::filesystem::is_regular_file(f.path);
        const std::string before = wasFile ? ReadFileBytes(f.path) : "";
        auto book = records::OpenSqliteRecordBook(f.path);
        const auto added = book->Add(SamplePlay());
        ASSERT_FALSE(added.ok());
        EXPECT_FALSE(added.error().reason.empty());
        // A look-up never invents a best: an error, or nothing where no file is.
        const auto best = book->BestOf("s", RecordedMode::Normal);
        EXPECT_TRUE(!best.ok() || !best->has_value());
        if (wasFile) {
            EXPECT_EQ(ReadFileBytes(f.path), before);
        }
    }
}

TEST(RecordBook, AWriteLockHeldByAnotherConnectionFailsQuicklyAndTheNextWriteSucceeds) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    ASSERT_TRUE(book->Add(SamplePlay(1)).ok());
    {
        records::Connection other = f.Other();
        // The other connection holds the write lock until it goes out of scope at the end of this
        // block.
        ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE").ok());
        const auto started = std::chrono::steady_clock::now();
        const auto added = book->Add(SamplePlay(2));
        const auto waited = std::chrono::steady_clock::now() - started;
        ASSERT_FALSE(added.ok());
        EXPECT_NE(added.error().reason.find("locked"), std::string::npos) << added.error().reason;
        // The busy timeout, not a hang: generous for a loaded machine, far below a stall.
        EXPECT_LT(waited, std::chrono::seconds(2));
        // Readers are not stopped by a writer in WAL mode.
        EXPECT_TRUE(book->BestOf(std::string(64, 'a'), RecordedMode::Easy).ok());
    }
    // With the lock gone the next Add succeeds; the refused play 2 was never kept, so the file
    // holds plays 1 and 3.
    ASSERT_TRUE(book->Add(SamplePlay(3)).ok());
    EXPECT_EQ(ReadAllPlays(f.path).size(), 2u);
}

TEST(RecordBook, SummariesGiveEachStagesBestPerModeWithPlaysAndLastPlayed) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    struct Played {
        std::string stage, title, when;
        RecordedMode mode;
        std::int64_t score;
        std::string rank;
    };
    const Played plays[] = {
        {"b", "Beta", "2026-01-02T00:00:00Z", RecordedMode::Normal, 300, "C"},
        {"b", "Beta", "2026-01-05T00:00:00Z", RecordedMode::Normal, 900, "S"},
        {"b", "Beta", "2026-01-03T00:00:00Z", RecordedMode::Easy, 100, "D"},
        {"a", "Alpha old", "2026-01-01T00:00:00Z", RecordedMode::Normal, 50, "F"},
        {"a", "Alpha", "2026-01-04T00:00:00Z", RecordedMode::Normal, 40, "F"},
    };
    for (const Played& p : plays) {
        PlayRecord record = PlayOf(p.stage, p.mode, p.score, p.rank);
        record.title = p.title;
        record.playedAt = p.when;
        ASSERT_TRUE(book->Add(record).ok());
    }
    const auto summaries = records::ReadStageSummaries(f.path);
    ASSERT_TRUE(summaries.ok()) << summaries.error().reason;
    using records::StageSummary;
    // Stage "a" shows the title of its later-played play while its best, 50, comes from the
    // earlier one; the last-played time is the latest playedAt, not the last added, and plays are
    // counted per stage and mode.
    const std::vector<StageSummary> expected = {
        {"Alpha", RecordedMode::Normal, 50, "F", 2, "2026-01-04T00:00:00Z"},
        {"Beta", RecordedMode::Normal, 900, "S", 2, "2026-01-05T00:00:00Z"},
        {"Beta", RecordedMode::Easy, 100, "D", 1, "2026-01-03T00:00:00Z"},
    };
    EXPECT_EQ(*summaries, expected);
}

TEST(RecordBook, SummariesReadWhileAnotherConnectionWrites) {
    RecordsFolder f;
    auto book = records::OpenSqliteRecordBook(f.path);
    ASSERT_TRUE(book->Add(SamplePlay()).ok());
    records::Connection writer = f.Other();
    // The immediate transaction holds the write lock with an uncommitted delete of every play.
    ASSERT_TRUE(writer.Execute("BEGIN IMMEDIATE; DELETE FROM plays;").ok());
    const auto summaries = records::ReadStageSummaries(f.path);
    ASSERT_TRUE(summaries.ok()) << summaries.error().reason;
    EXPECT_EQ(summaries->size(), 1u);  // the committed state, not the writer's
}

TEST(RecordsPath, DataFolderOfTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    };
    // An absolute data home is used as is; unset, relative or empty falls back to home's
    // .local/share; with no usable home either, there is no path.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/tovar_orb/records.sqlite3"},
        {nullptr, "/home/p", "/home/p/.local/share/tovar_orb/records.sqlite3"},
        {"relative", "/home/p", "/home/p/.local/share/tovar_orb/records.sqlite3"},
        {"", "/home/p", "/home/p/.local/share/tovar_orb/records.sqlite3"},
        {nullptr, nullptr, std::nullopt},
        {"relative", "also/relative", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(records::RecordsPath({.home = c.home, .dataHome = c.xdg}), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
