// Where the game's rules meet the records: which plays count, the record built from a finished
// play, the best the music select screen shows, and the one warning per run when the records
// cannot be kept. Called by ShowPlayEnd after the play loop (never inside it) and by the music
// select screen; the database itself stays behind records::RecordBook.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/play_observer.h"
#include "game/records/record_book.h"
#include "game/records/stage_identity.h"

struct Game;

inline constexpr const char* RecordsWarning = "記録を保存できません。";

// Now in UTC, ISO 8601 to the second: "2026-12-13T08:30:05Z".
std::string CurrentUtcTime();

struct RecordKeeping {
    // None: this run keeps no records (no data folder, or a test that does not ask for them).
    std::unique_ptr<records::RecordBook> book;
    records::StageIdentityCache identities;
    // The wall clock of the play's "when"; the tests fix it.
    std::function<std::string()> utcNow = CurrentUtcTime;
    bool warningShown = false;  // the failure is told once per run; the game plays on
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
records::PlayRecord BuildPlayRecord(const Game& game, PlayEnd end, std::string stageId,
                                    std::string playedAt);

// Records a finished or failed play that was not in AUTO mode; a quit records nothing. Yes when
// its score beat the stage's best in its mode (and so the result screen says so). A failure
// shows the warning (once) and answers No.
records::NewRecord RecordPlayEnd(Game& game, PlayEnd end);

// The best of the music select screen's stage in the mode shown; none for AUTO, when nothing
// is recorded, and when the records cannot be read (then the warning, once).
std::optional<records::BestOfStage> BestOfShownStage(Game& game);
