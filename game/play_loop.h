// The play loop: runs the loaded chart against the millisecond clock, one frame per chart
// position, the lane keys polled and judged on every turn in between, and at its end the failure
// or result screen. Called by StartPlay as its last step.
#pragma once

#include "game/game.h"

void RunPlayLoop(Game& game);

// One turn's key work on the game's platform: the lane keys read into a press, then judged.
void PollLaneKeys(Game& game);
void JudgeTurn(Game& game);
