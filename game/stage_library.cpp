#include "game/stage_library.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "game/game.h"
#include "game/screen_helpers.h"
#include "game/stage_messages.h"
#include "stage/file_name.h"
#include "stage/stage_file.h"
#include "stage/stage_text.h"

namespace {

bool IsStageFileName(std::string_view name) {
    return !name.empty() && name.front() != '.' &&
           (stage::EndsWithIgnoringCase(name, ".sdt") || stage::EndsWithIgnoringCase(name, ".sdx"));
}

// Letter case decides only between names that are otherwise equal, so the order is total and
// does not depend on the order the folder hands its names out.
bool NameBefore(const std::string& a, const std::string& b) {
    const auto lowerLess = [](char x, char y) {
        return static_cast<unsigned char>(stage::LowerAscii(x)) <
               static_cast<unsigned char>(stage::LowerAscii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) {
        return false;
    }
    return a < b;
}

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

std::vector<std::string> ListStageFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return names;
    }
    // A folder that fails half-way keeps the names listed so far; nothing here throws.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code statError;
        if (IsStageFileName(name) && it->is_regular_file(statError)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

void ScanStageFolder(Game& game) {
    const std::vector<std::string> names = ListStageFiles(game.stageFolder);
    DrawLoadingScreen(game);
    game.platform.SetPointer(PointerShape::Busy);
    game.library.entries.clear();
    game.library.selected = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        game.library.entries.emplace_back();
        ReadLibraryEntry(game, i, names[i]);
    }
    game.platform.SetPointer(PointerShape::Normal);
}

void ReadLibraryEntry(Game& game, std::size_t index, const std::string& fileName) {
    LibraryEntry& entry = game.library.entries.at(index);
    const auto text = stage::ReadStageFile(game.stageFolder + fileName);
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
