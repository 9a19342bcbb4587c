// The play's frame: the perspective track with its notes, the lane marks, the judgement text,
// the header band with score, combo and BPM, and the life gauge. Drawn by the play loop once per
// chart position.
#pragma once

#include "game/game.h"

// Track constants, the same for every play.
inline constexpr int TrackFar = 16;   // farthest position offset drawn (the vanishing point)
inline constexpr int TrackNear = -3;  // three positions already past
inline constexpr int FanBase = 12;
inline constexpr int FanStep = 4;
inline constexpr int RowPitch = 16;

// Top-left corner on playfieldImage of a note on lane 1..5 lying offset positions ahead.
inline int NoteX(int lane, int offset) {
    return lane * 64 - 48 + offset * (FanBase - lane * FanStep);
}
inline int NoteY(int offset) {
    return offset * RowPitch + 32;
}

// The judgement text stays on the frames drawn within this many ms of the judgement.
inline constexpr int FlashMs = 500;

void DrawPlayfield(Game& game);
