/*
 * Sets up a play of one stage file named on the command line. The stage is read and checked first,
 * then the session is prepared for it, with its media folder taken from the file's path.
 */
#include "game/screens/direct_play.h"

#include <filesystem>

#include "game/gfx/sprites.h"
#include "game/screens/caption.h"
#include "game/screens/stage_loading.h"
#include "game/settings/key_config.h"
#include "stage/stage_file.h"

std::string StageFolderOf(const std::string& stageFile) {
    const std::string folder = std::filesystem::path(stageFile).parent_path().string();
    // A bare file name has an empty parent, so "a.txt" gives "./" and "songs/a.txt" gives
    // "songs/".
    return folder.empty() ? "./" : folder + "/";
}

std::variant<ChartData, ArgumentError> ReadDirectPlayStage(const DirectPlay& play) {
    const auto text = stage::ReadStageFile(play.file);
    std::optional<ChartData> chart;
    if (text) {
        chart = ChartFromStageText(*text);
    }
    // An unreadable file and a text that yields no chart answer with the same error.
    if (!chart) {
        return ArgumentError{"--play " + Quoted(play.file) + " is no stage file that can be read"};
    }
    if (auto wrong = CheckPlayStart(play.from, chart->positionCount)) {
        return *wrong;
    }
    chart->loadedFile = std::filesystem::path(play.file).filename().string();
    return std::move(*chart);
}

void PrepareDirectPlay(Session& session, const DirectPlay& play, const KeyConfig& keys) {
    Platform& platform = session.platform;
    DrawBuiltInSprites(platform, session.surfaces);
    session.playMode = play.mode;
    session.playRate = play.rate;
    session.afterResult = AfterResult::EndProgram;
    platform.Mp3Init();
    session.keyConfig = keys;
    SetCaption(session, WindowCaption());
    session.stageFolder = StageFolderOf(play.file);
}
