// The last screens of a play: "FAILED..." after an emptied gauge, and the result screen with the
// counts, the GREAT ratio and the rank after a play that reached the chart's end. Called by the
// play loop.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"

void ShowFailed(Game& game);

// Stops the MIDI music (an MP3 plays on), shows the tally and waits for a press of lane 1's key.
void ShowResult(Game& game);

// A number right-aligned in a field of seven characters.
std::string SevenWide(std::int32_t value);
