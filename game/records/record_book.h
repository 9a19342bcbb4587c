// The player's records: one row per recorded play in "records.sqlite3", the best per stage and
// mode, and the summary the command line prints. The game's rules reach the database only
// through RecordBook; the SQLite book creates its file at the first play it adds, so a game
// that never records leaves no file. A file is taken for the records only when it carries the
// game's application id and schema (or is empty, or holds exactly the schema of a version that
// set no id yet): another program's database at the path is never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/sqlite_db.h"
#include "stage/user_folders.h"

// Whether plays go into the records: for a whole run (--no-record turns it off, as the editor's
// test plays do) and for the play in progress.
enum class Recording { Off, On };

namespace records {

enum class RecordedMode { Normal, Easy };

enum class PlayEnding { Finished, Failed };

// A play the player paused is kept with this mark; like a play at another rate than 100 %, it
// never counts as a best.
enum class Paused { No, Yes };

inline constexpr int NormalRatePercent = 100;

// The judgements of one measure (16 positions) of a play; a note never pressed is a miss.
struct MeasureCounts {
    std::int64_t great = 0;
    std::int64_t good = 0;
    std::int64_t ok = 0;
    std::int64_t miss = 0;
    bool operator==(const MeasureCounts&) const = default;
};

// The longest chart has 2001 positions: 126 measures. A stored text of more is no play's.
inline constexpr std::size_t MaxRecordedMeasures = 126;
// The key presses of a play in the key file form of tovar-replay. A play of the longest chart
// that presses each note once takes some 50 KB; a play beyond this bound (a player who mashed
// the keys throughout) keeps its judgements but no key presses, so no row grows without end.
inline constexpr std::size_t MaxRecordedKeyPressBytes = 256 * 1024;

// "G/g/o/m" per measure, separated by blanks: "4/0/0/0 3/1/0/0"; empty for none.
std::string MeasuresText(const std::vector<MeasureCounts>& measures);
// None for a text that is not MeasuresText of at most MaxRecordedMeasures measures.
std::optional<std::vector<MeasureCounts>> ParseMeasuresText(std::string_view text);

// The words the database and the command line use: "normal", "EASY"; "finished", "failed".
std::string_view ModeName(RecordedMode mode);
std::string_view EndingName(PlayEnding ending);

struct PlayRecord {
    std::string playedAt;  // UTC, ISO 8601: "2026-12-13T08:30:05Z"
    std::string stageId;   // StageIdentityOfText of the stage's plain text
    std::string fileName;  // the stage file's name, no folder
    std::string title;
    RecordedMode mode = RecordedMode::Normal;
    int keyType = 0;
    int offsetMs = 0;
    PlayEnding ending = PlayEnding::Finished;
    std::int64_t score = 0;
    std::int64_t greatCount = 0;
    std::int64_t goodCount = 0;
    std::int64_t okCount = 0;
    std::int64_t badCount = 0;
    std::int64_t maxCombo = 0;
    std::int64_t greatRatio = 0;  // percent
    std::string rank;             // the rank letters without their padding blanks: "MAX", "S"
    // Press tick minus note time over the play's judged presses, in ms; none without a press.
    std::optional<double> timingMedianMs;
    std::optional<double> timingMeanMs;
    std::int64_t ratePercent = NormalRatePercent;
    Paused paused = Paused::No;
    // Empty when not kept (beyond MaxRecordedKeyPressBytes, or a play of an earlier version).
    std::string keyPresses;
    std::vector<MeasureCounts> measures;

    bool operator==(const PlayRecord&) const = default;
};

struct BestOfStage {
    std::int64_t score = 0;
    std::string rank;  // of the play with that score (the earliest of equals)
    bool operator==(const BestOfStage&) const = default;
};

enum class NewRecord { No, Yes };

// Whether a play may be a best: only a whole play at 100 %, never paused.
bool CountsAsBest(const PlayRecord& play);

// The key presses of the best play of a stage and mode, and the offset it was played with, to
// play it again exactly as it was judged.
struct BestReplay {
    std::int64_t score = 0;
    std::string rank;
    std::int64_t offsetMs = 0;
    std::string keyPresses;  // never empty: a best without kept presses has no replay
    std::string playedAt;
    bool operator==(const BestReplay&) const = default;
};

// The judgements per measure of a stage's latest plays (in every mode and at every rate),
// latest first; plays that kept none are left out.
inline constexpr int WeakSpotPlays = 10;
using RecentMeasures = std::vector<std::vector<MeasureCounts>>;

class RecordBook {
  public:
    virtual ~RecordBook() = default;
    // Adds the play in one transaction and tells whether its score beats every earlier play of
    // its stage and mode (the first play of a stage and mode beats none when it scored 0).
    virtual DbResult<NewRecord> Add(const PlayRecord& play) = 0;
    virtual DbResult<std::optional<BestOfStage>> BestOf(const std::string& stageId,
                                                        RecordedMode mode) = 0;
    virtual DbResult<std::optional<BestReplay>> BestReplayOf(const std::string& stageId,
                                                             RecordedMode mode) = 0;
    virtual DbResult<RecentMeasures> RecentMeasuresOf(const std::string& stageId, int plays) = 0;
};

inline constexpr const char* RecordsFileName = "records.sqlite3";
// Long enough to pass another game's commit on a slow disk (the first play's, which makes the
// file, takes several synced writes), short enough that a file locked for good costs a play's
// end no more than a second.
inline constexpr int RecordsBusyTimeoutMs = 1000;
// A play takes under 300 bytes with its index entry, and its key presses some kilobytes:
// hundreds of thousands of plays fit. A larger file is
// no records file of this game, and none is opened.
inline constexpr std::int64_t MaxRecordsFileBytes = std::int64_t{1} << 30;

// The book in the SQLite file at `path`, created with its folder at the first Add. It opens the
// file only when it is missing or a regular file within MaxRecordsFileBytes (never a pipe or a
// device, which would stop the game), and changes it only when it is the game's own.
std::unique_ptr<RecordBook> OpenSqliteRecordBook(const std::string& path);

// What lies at the records path, asked before SQLite opens it. A link is followed, as SQLite
// follows it; anything but a regular file within MaxRecordsFileBytes is an error with a reason.
enum class RecordsFileState { Missing, Present };
DbResult<RecordsFileState> InspectRecordsFile(const std::string& path);

// Each stage's best per mode, for the command line: ordered by title, then mode.
struct StageSummary {
    std::string title;  // of the stage's latest play
    RecordedMode mode = RecordedMode::Normal;
    std::int64_t bestScore = 0;
    std::string rank;  // of the best play
    std::int64_t plays = 0;
    std::string lastPlayed;
    bool operator==(const StageSummary&) const = default;
};

// Reads without ever writing, creating or locking out anything: through the shared index of a
// game that has the file open, else as an unchanging file, checked afterwards to have stayed as
// it was. So it works in a folder the user cannot write and on a full disk, leaves no "-wal" or
// "-shm" file behind, and a missing file is an error, never created.
DbResult<std::vector<StageSummary>> ReadStageSummaries(const std::string& path);
// The same reading for the command line's --replay-best, --export-replay and --weak.
DbResult<std::optional<BestReplay>> ReadBestReplay(const std::string& path,
                                                   const std::string& stageId, RecordedMode mode);
DbResult<RecentMeasures> ReadRecentMeasures(const std::string& path, const std::string& stageId,
                                            int plays);

// "tovar_orb/records.sqlite3" in the user's data folder (stage::UserFolder::Data); none without
// one.
std::optional<std::string> RecordsPath(const stage::UserVariables& variables);
std::optional<std::string> RecordsPathOfEnvironment();

}  // namespace records
