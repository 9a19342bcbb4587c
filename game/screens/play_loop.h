// The play loop: runs the loaded chart against the millisecond clock, one frame per chart
// position, the lane keys polled and judged on every turn in between, until the chart's end, an
// emptied gauge, Escape or a retry key. Tells the game's play observer as it goes. Called by
// StartPlay, which shows the screen that follows.
#pragma once

#include "game/session.h"

// Where a run of the loop ends, and the music's time at its first position (for the resume
// after a pause).
struct PlayLoopPlan {
    int endPosition = 0;  // the chart's end, or a practice pass's
    std::uint32_t musicStartMs = 0;
};

PlayEnd RunPlayLoop(Session& session, const PlayLoopPlan& plan);
// The whole chart, its music from 0.
PlayEnd RunPlayLoop(Session& session);

// One turn's key work on the game's platform: the lane keys read into a press, then judged.
// turnTick: the tick read at the top of the turn.
void PollLaneKeys(Session& session, Tick turnTick);
void JudgeTurn(Session& session);
