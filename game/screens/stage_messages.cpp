#include "game/screens/stage_messages.h"

#include "game/screens/screen_helpers.h"

void ShowStageFileError(Session& session, stage::StageFileError error) {
    switch (error) {
        case stage::StageFileError::CheckFailed:
            ShowWarning(session, NotThisProgramsFileMessage);
            return;
        case stage::StageFileError::CannotOpen:
            ShowWarning(session, NotStageDataMessage);
            return;
        case stage::StageFileError::EmptyText:
            return;
    }
}
