// The messages the loading screen and the stage load show for a stage file they cannot use.
// Used by ScanStageFolder and LoadStageForPlay.
#pragma once

#include "game/screens/stage_library.h"
#include "stage/stage_file.h"

struct Session;

inline constexpr const char* NotThisProgramsFileMessage =
    "これはTovarinth用のファイルではありません。";
inline constexpr const char* NotStageDataMessage =
    "このファイルはTovarinth用のステージデータではありません。";

// The problem's warning: not this program's file, or not stage data.
void ShowStageProblem(Session& session, StageProblem problem);

// A scrambled file whose check failed gets the not-this-program's-file warning, one that cannot
// be opened the not-stage-data warning, and one that decodes to nothing no message at all.
void ShowStageFileError(Session& session, stage::StageFileError error);
