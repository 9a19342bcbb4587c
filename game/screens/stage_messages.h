// The messages the stage scan and the stage load show for a file they cannot use.
// Used by ScanStageFolder, ReadLibraryEntry and LoadStageForPlay.
#pragma once

#include "stage/stage_file.h"

struct Session;

inline constexpr const char* NotThisProgramsFileMessage =
    "これはTovarinth用のファイルではありません。";
inline constexpr const char* NotStageDataMessage =
    "このファイルはTovarinth用のステージデータではありません。";

// A scrambled file whose check failed gets the not-this-program's-file warning, one that cannot
// be opened the not-stage-data warning, and one that decodes to nothing no message at all.
void ShowStageFileError(Session& session, stage::StageFileError error);
