/*
 * Turns a StageProblem into its warning box.
 */
#include "game/screens/stage_messages.h"

#include "game/screens/message_boxes.h"

void ShowStageProblem(Session& session, StageProblem problem) {
    switch (problem) {
        case StageProblem::NotThisProgramsFile:
            ShowWarning(session, NotThisProgramsFileMessage);
            return;
        case StageProblem::NotStageData:
            ShowWarning(session, NotStageDataMessage);
            return;
        // Shows no message.
        case StageProblem::EmptyText:
            return;
    }
}
