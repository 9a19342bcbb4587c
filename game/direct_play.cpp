/*
 * Starts a stage named on the command line without the select screens. ReadDirectPlayStage reads,
 * parses and checks the stage file. PrepareDirectPlay then sets up the game around the chart that
 * the first one returned, so it is only called with that result.
 */
#include "game/direct_play.h"

#include <filesystem>

#include "game/key_config.h"
#include "game/screen_helpers.h"
#include "game/sprites.h"
#include "game/stage_loading.h"
#include "stage/stage_file.h"

// A file with no folder part, such as "a.tvr", gives "./", and "stages/a.tvr" gives "stages/": the
// result always ends with the "/" that Game::stageFolder needs.
std::string StageFolderOf(const std::string& stageFile) {
    const std::string folder = std::filesystem::path(stageFile).parent_path().string();
    return folder.empty() ? "./" : folder + "/";
}

std::variant<ChartData, ArgumentError> ReadDirectPlayStage(const DirectPlay& play) {
    const auto text = stage::ReadStageFile(play.file);
    std::optional<ChartData> chart;
    if (text) {
        chart = ChartFromStageText(*text);
    }
    if (!chart) {
        return ArgumentError{"--play " + Quoted(play.file) + " is no stage file that can be read"};
    }
    // The start is checked only after parsing, since it is measured against the chart's own
    // positionCount.
    if (auto wrong = CheckPlayStart(play.from, chart->positionCount)) {
        return *wrong;
    }
    chart->loadedFile = std::filesystem::path(play.file).filename().string();
    return std::move(*chart);
}

void PrepareDirectPlay(Game& game, const DirectPlay& play, ChartData chart) {
    Platform& platform = game.platform;
    DrawBuiltInSprites(platform, game.surfaces);
    game.playMode = play.mode;
    game.afterResult = AfterResult::EndProgram;
    platform.Mp3Init();
    game.keyConfig = LoadKeyConfig(platform.DefaultStageFolder());
    SetCaption(game, WindowCaption);
    game.stageFolder = StageFolderOf(play.file);
    game.chart = std::move(chart);
}
