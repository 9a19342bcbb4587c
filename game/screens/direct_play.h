// A play of one stage file straight from the command line (tovar_orb --play, and every play of
// tovar-replay): no title, no music select, no stage folder scan; the stage's media are taken
// from the file's own folder, and the program ends after the play. A chart author's test play
// starts the game this way.
#pragma once

#include <string>
#include <variant>

#include "game/play/chart_data.h"
#include "game/screens/play_run.h"
#include "game/session.h"
#include "game/settings/command_line.h"
#include "game/settings/key_config.h"

// The folder a stage file's media are read from: its own, ending in "/".
std::string StageFolderOf(const std::string& stageFile);

// Reads the stage of a direct play before any window, so that a file that is no stage, and a
// start beyond its end, answer on the terminal as a wrong argument does. The chart's loadedFile
// is the file's name.
std::variant<ChartData, ArgumentError> ReadDirectPlayStage(const DirectPlay& play);

// The start-up a direct play needs, the same in the game and in tovar-replay: sprites, mode, rate,
// the end of the program after the result, music player, the key set, caption and stage folder. The
// chart is then read into session.chart, and StartPlay(session, PlayFrom{play.from}) plays it.
void PrepareDirectPlay(Session& session, const DirectPlay& play, const KeyConfig& keys);
