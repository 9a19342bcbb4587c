// Reading the selected stage's whole file into the session's ChartData before each play.
// Called by the main cycle between the music select screen and the play.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/play/chart_data.h"
#include "game/screens/stage_library.h"
#include "stage/result.h"

struct Session;

// The chart of a plain stage text, its loadedFile left empty and its stageId the text's
// identity. Nothing when the text does not read as a stage, and also when its BPM list is empty
// or starts with a BPM of 0 or less: the play could not schedule a single position of such a
// chart.
std::optional<ChartData> ChartFromStageText(std::string_view text);

// The chart of the stage file `fileName` in the stage folder ("/"-ended), read afresh, its
// loadedFile the file's name; or why it cannot be played. An empty name (a library entry whose
// header could not be read) is not stage data.
stage::Result<ChartData, StageProblem> ReadStageForPlay(const std::string& stageFolder,
                                                        const std::string& fileName);

// Loads the file of the selected library entry from the stage folder into session.chart
// (ReadStageForPlay: the library's copy of the header is not used). Success sets loadedFile to
// the file's name; a failure shows its message and leaves loadedFile empty and the rest of the
// chart as the previous load left it.
void LoadStageForPlay(Session& session);
