/*
 * Maps each stage file read failure to the warning shown to the player.
 */
#include "game/stage_messages.h"

#include "game/screen_helpers.h"

void ShowStageFileError(Game& game, stage::StageFileError error) {
    switch (error) {
        case stage::StageFileError::CheckFailed:
            ShowWarning(game, NotThisProgramsFileMessage);
            return;
        case stage::StageFileError::CannotOpen:
            ShowWarning(game, NotStageDataMessage);
            return;
        // An empty text shows no warning, though ReadLibraryEntry still leaves that entry
        // unfilled.
        case stage::StageFileError::EmptyText:
            return;
    }
}
