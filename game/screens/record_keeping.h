// Where the game's rules meet the records: which plays count, the record built from a finished
// play, the best the music select screen shows, and which failure of the records the player is
// told of (the first of the run). Called by ShowPlayEnd after the play loop (never inside it) and
// by the music select screen, which show that failure (records_warning.h); the database itself
// stays behind records::RecordBook.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/play/play_observer.h"
#include "game/records/record_book.h"
#include "game/records/stage_identity.h"

struct Session;

// Now in UTC, ISO 8601 to the second: "2026-12-13T08:30:05Z".
std::string CurrentUtcTime();

struct RecordKeeping {
    // None: this run keeps no records (no data folder, or a test that does not ask for them).
    std::unique_ptr<records::RecordBook> book;
    records::StageIdentityCache identities;
    Recording run = Recording::On;  // Off: --no-record
    // Decided by the play set-up before each play (DecidePlayRecording); off until then, so a
    // play that no set-up decided on is never recorded.
    Recording currentPlay = Recording::Off;
    // The wall clock of the play's "when"; the tests fix it.
    std::function<std::string()> utcNow = CurrentUtcTime;
    bool warningShown = false;  // a failure is told once per run; the game plays on
    // The select screen redraws ten times a second; it asks the book again only when the stage
    // or the mode changes, or a play was recorded. A failed look-up is kept as none, so a locked
    // or broken file costs one try per stage shown, not one per turn.
    struct ShownBest {
        std::string stageId;
        records::RecordedMode mode = records::RecordedMode::Normal;
        std::optional<records::BestOfStage> best;
    };
    std::optional<ShownBest> shownBest;
};

// The record of the play that just ended, from the loaded chart, the tally and the settings.
// The offset and the timing figures are not measured yet: 0 and none.
records::PlayRecord BuildPlayRecord(const Session& session, PlayEnd end, std::string stageId,
                                    std::string playedAt);

// The play set-up's decision before each play, retries included: the records hold only whole
// plays of the stage as it was loaded, so a play from a later position than 0 (a chart author's
// test) is never recorded, nor one at another rate than 100 % (practice), nor a practice loop
// of a section (session.practice), nor any play of a run
// with recording off. Such plays are judged
// and shown as any other.
void DecidePlayRecording(Session& session, int fromPosition);

// Records a finished or failed play that the set-up decided to record and that was not in AUTO
// mode; a quit records nothing. The stage is the one loaded for the play (game.chart.stageId),
// whatever the file holds by now. Yes when its score beat the stage's best in its mode (and so
// the result screen says so). A failure answers No, and is to be told when it is the run's
// first.
struct RecordedPlayEnd {
    records::NewRecord newRecord = records::NewRecord::No;
    std::optional<records::DbError> failureToTell;
};
RecordedPlayEnd RecordPlayEnd(Session& session, PlayEnd end);

// The best of the music select screen's stage in the mode shown; none for AUTO, when nothing
// is recorded, and when the records cannot be read (a failure to tell when the run's first).
struct ShownStageBest {
    std::optional<records::BestOfStage> best;
    std::optional<records::DbError> failureToTell;
};
ShownStageBest BestOfShownStage(Session& session);
