// The last screens of a play: "FAILED..." after an emptied gauge, and the result screen with the
// counts, the GREAT ratio and the rank after a play that reached the chart's end. Shown by
// StartPlay after the play loop.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"

// What follows the play loop: the result screen after a finished play; after a failed or quit
// one both players stop, and a second later a failed play spells out "FAILED...".
void ShowPlayEnd(Game& game, PlayEnd end);

void ShowFailed(Game& game);

// Stops the MIDI music (an MP3 plays on), shows the tally with its figures (FiguresFor) and
// waits for a press of lane 1's key.
void ShowResult(Game& game);

// A number right-aligned in a field of seven characters.
std::string SevenWide(std::int32_t value);
