#include "game/screens/stage_library.h"

#include "game/screens/screen_helpers.h"
#include "game/screens/stage_messages.h"
#include "game/session.h"
#include "stage/stage_file.h"
#include "stage/stage_files.h"
#include "stage/stage_text.h"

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
    const std::vector<std::string> names = ListStageFiles(session.stageFolder);
    DrawLoadingScreen(session);
    session.platform.SetPointer(PointerShape::Busy);
    session.library.entries.clear();
    session.library.selected = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        session.library.entries.emplace_back();
        ReadLibraryEntry(session, i, names[i]);
    }
    session.platform.SetPointer(PointerShape::Normal);
}

void ReadLibraryEntry(Session& session, std::size_t index, const std::string& fileName) {
    LibraryEntry& entry = session.library.entries.at(index);
    const auto text = stage::ReadStageFile(session.stageFolder + fileName);
    if (!text) {
        ShowStageFileError(session, text.error());
        return;
    }
    entry.fileName = fileName;
    stage::StageHeaderRead read = stage::ReadStageHeaderFields(*text);
    entry.header = std::move(read.header);
    if (!read.ok) {
        ShowWarning(session, NotStageDataMessage);
    }
}
