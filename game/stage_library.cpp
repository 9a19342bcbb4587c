/*
 * Rebuilds the stage library from the stage folder's file list behind a loading screen and a busy
 * pointer. Each file gets an appended entry, which ReadLibraryEntry then fills, warning on
 * failures but keeping the entry.
 */
#include "game/stage_library.h"

#include "game/game.h"
#include "game/screen_helpers.h"
#include "game/stage_files.h"
#include "game/stage_messages.h"
#include "stage/stage_file.h"
#include "stage/stage_text.h"

namespace {

void DrawLoadingScreen(Game& game) {
    FillBox(game, 0, 0, 320, 320, Black);
    SetTextWeight(game, FontWeight::Bold);
    SetTextColour(game, Yellow);
    SetTextSize(game, 16);
    MoveTextPen(game, 80, 150);
    PrintText(game, "NOW LOADING...");
    PresentWindow(game);
}

}  // namespace

void ScanStageFolder(Game& game) {
    const std::vector<std::string> names = ListStageFiles(game.stageFolder);
    DrawLoadingScreen(game);
    game.platform.SetPointer(PointerShape::Busy);
    game.library.entries.clear();
    // Reset along with the list, since an old index may lie past the new entries.
    game.library.selected = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Appended before reading because ReadLibraryEntry finds it with at(), which throws on a
        // missing index.
        game.library.entries.emplace_back();
        ReadLibraryEntry(game, i, names[i]);
    }
    game.platform.SetPointer(PointerShape::Normal);
}

void ReadLibraryEntry(Game& game, std::size_t index, const std::string& fileName) {
    LibraryEntry& entry = game.library.entries.at(index);
    const auto text = stage::ReadStageFile(game.stageFolder + fileName);
    // An unreadable file leaves its entry with no file name and a default header.
    if (!text) {
        ShowStageFileError(game, text.error());
        return;
    }
    entry.fileName = fileName;
    stage::StageHeaderRead read = stage::ReadStageHeaderFields(*text);
    entry.header = std::move(read.header);
    if (!read.ok) {
        ShowWarning(game, NotStageDataMessage);
    }
}
