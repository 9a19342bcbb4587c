// The messages the loading screen and the stage load show for a stage file they cannot use.
// Used by ScanStageFolder and LoadStageForPlay.
#pragma once

#include "game/screens/stage_library.h"

struct Session;

inline constexpr const char* NotThisProgramsFileMessage =
    "これはTovarinth用のファイルではありません。";
inline constexpr const char* NotStageDataMessage =
    "このファイルはTovarinth用のステージデータではありません。";

// The problem's warning: not this program's file, or not stage data. A scrambled file of an
// empty text is told nothing.
void ShowStageProblem(Session& session, StageProblem problem);
