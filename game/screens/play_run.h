// The run of one play from the main cycle's point of view, retries included: the set-up (keys
// waited out, pictures, "Here We Go!", caption, music, counters and the start tick), the play
// loop, then the screen that follows it (result, or "FAILED..."), and again from the set-up for
// as long as the player retries; and the general error path of a play. Called by the main cycle
// after each stage load, and once by a play from the command line.
#pragma once

#include <string>

#include "game/session.h"
#include "stage/file_name.h"

enum class PlayOutcome {
    Played,      // the play ran to its end and its failure or result screen was shown
    NotPlayed,   // the stage did not load, or its MP3 could not be opened
    EndProgram,  // the general error path showed a failure; the program ends
};

// Where a play begins. A later position than 0 (a chart author's test play) runs the schedule as
// a whole play has it from that position's time on: the notes before it are neither judged nor
// missed, and the music starts at that time where its format can seek, else it is silenced and
// the beats are clicked. Such a play is not the whole stage and is never recorded.
struct PlayFrom {
    int position = 0;
};

// Runs one play of game.chart. A failed stage load (empty loadedFile) skips the play.
PlayOutcome StartPlay(Session& session, PlayFrom from = {});

using stage::IsPlainMediaName;

// The failures of the general error path: a number for the caption, a description as the text.
struct PlayFailure {
    int number = 0;
    std::string description;
};
inline constexpr int FailureFirstBpm = 1;
inline constexpr int FailurePicture = 2;

// The MP3 player's error number for a file it cannot find; a music name that is not a plain name
// inside the stage folder gets it without the player ever being asked.
inline constexpr int Mp3FileNotFoundErrorNo = 2;
