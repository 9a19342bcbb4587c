// The last screens of a play: "FAILED..." after an emptied gauge, and the result screen with the
// counts, the GREAT ratio and the rank after a play that reached the chart's end. Shown by
// StartPlay after the play loop.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"
#include "game/play_result.h"
#include "game/records/record_book.h"
#include "game/screen_helpers.h"

// What follows the play loop: the play is recorded first (RecordPlayEnd), then the result
// screen after a finished play; after a failed or quit one both players stop, and a second
// later a failed play spells out "FAILED...".
void ShowPlayEnd(Game& game, PlayEnd end);

void ShowFailed(Game& game);

// Stops the MIDI music (an MP3 plays on), shows the tally with its figures (FiguresFor) and
// waits for a press of lane 1's key. A new record adds "NEW RECORD!" below the figures.
void ShowResult(Game& game, records::NewRecord newRecord = records::NewRecord::No);

// The result screen's page: the rank, the counts, the figures and the prompt naming the key
// that leaves it; presented at once.
void DrawResult(Canvas& canvas, const PlayTally& tally, const PlayFigures& figures,
                std::int32_t noteCount, const std::string& leaveKeyName);

// "NEW RECORD!" in the free line between GR.RATIO and the prompt; presented at once.
void DrawNewRecord(Canvas& canvas);

// A number right-aligned in a field of seven characters.
std::string SevenWide(std::int32_t value);
