#include "game/screens/loading_screen.h"

#include <filesystem>
#include <system_error>

#include "game/screens/canvas.h"
#include "game/screens/message_boxes.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_messages.h"
#include "game/session.h"

namespace {

void DrawLoadingScreen(Session& session) {
    FillBox(session, 0, 0, 320, 320, Black);
    SetTextWeight(session, FontWeight::Bold);
    SetTextColour(session, Yellow);
    SetTextSize(session, 16);
    MoveTextPen(session, 80, 150);
    PrintText(session, "NOW LOADING...");
    PresentWindow(session);
}

}  // namespace

void ScanStageFolder(Session& session) {
    DrawLoadingScreen(session);
    session.platform.SetPointer(PointerShape::Busy);
    LibraryScan scan = ReadStageLibrary(session.stageFolder);
    session.library = std::move(scan.library);
    for (const ScanProblem& problem : scan.problems) {
        ShowStageProblem(session, problem.problem);
    }
    session.platform.SetPointer(PointerShape::Normal);
}

std::string StartingStageFolder(Session& session) {
    const std::string& kept = session.preferences.values.stageFolder;
    std::error_code error;
    if (kept.empty()) {
        return session.platform.DefaultStageFolder();
    }
    if (std::filesystem::is_directory(kept, error)) {
        return kept;
    }
    ShowWarning(session, FolderGoneMessageHead + kept + FolderGoneMessageTail);
    return session.platform.DefaultStageFolder();
}
