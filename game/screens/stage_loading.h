// Reading the selected stage's whole file into the game's ChartData before each play.
// Called by the main cycle between the music select screen and the play.
#pragma once

#include <optional>
#include <string_view>

#include "game/play/chart_data.h"

struct Session;

// The chart of a plain stage text, its loadedFile left empty and its stageId the text's
// identity. Nothing when the text does not read as a stage, and also when its BPM list is empty
// or starts with a BPM of 0 or less: the play could not schedule a single position of such a
// chart.
std::optional<ChartData> ChartFromStageText(std::string_view text);

// Loads the file of the selected library entry from the stage folder into game.chart, read
// afresh (the library's copy of the header is not used). Success sets loadedFile to the file's
// name; a failure shows its message and leaves loadedFile empty and the rest of the chart as
// the previous load left it.
void LoadStageForPlay(Session& session);
