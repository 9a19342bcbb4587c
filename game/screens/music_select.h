// The music select screen, the first step of the main cycle: one stage of the library at a time,
// stepped with the lane keys; it also changes the play mode, the keys and the stage folder, and
// opens the timing calibration (F7).
#pragma once

#include <cstddef>
#include <string>

#include "game/session.h"

// Where the calibration key's help stands: on the first help line, after its longest text.
inline constexpr int CalibrationHelpX = 216;

// Returns when the player decides on the shown stage: library.selected names it and playMode
// holds the chosen mode. With an empty library deciding does nothing; Enter still opens the
// stage folder dialog.
void RunMusicSelect(Session& session);

// A number right-aligned in three characters; a longer number keeps its last three.
std::string RightAlign3(std::size_t number);

// "  1/  4": the selected stage and the number of stages. Beyond 999 stages each number shows its
// last three digits only.
std::string StagePositionText(const StageLibrary& library);
