// The play loop: runs the loaded chart against the millisecond clock, one frame per chart
// position, the lane keys polled and judged on every turn in between, until the chart's end, an
// emptied gauge, Escape or a retry key. Tells the game's play observer as it goes. Called by
// StartPlay, which shows the screen that follows.
#pragma once

#include "game/session.h"

// On: a click on every beat (every fourth position, counted from 0), for a play whose music
// could not start at the play's first position.
enum class BeatClicks { Off, On };

PlayEnd RunPlayLoop(Session& session, BeatClicks clicks = BeatClicks::Off);

// One turn's key work on the game's platform: the lane keys read into a press, then judged.
void PollLaneKeys(Session& session);
void JudgeTurn(Session& session);
