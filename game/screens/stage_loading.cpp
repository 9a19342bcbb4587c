/*
 * Turns the selected stage file's text into the ChartData a play runs on. ReadStageForPlay reads
 * the file afresh and maps each failure to a StageProblem. LoadStageForPlay takes the file name
 * from the library's selected entry, clears loadedFile, and only replaces session.chart on
 * success.
 */
#include "game/screens/stage_loading.h"

#include <algorithm>

#include "game/records/stage_identity.h"
#include "game/screens/message_boxes.h"
#include "game/screens/stage_messages.h"
#include "game/session.h"
#include "stage/stage_file.h"
#include "stage/stage_text.h"

std::optional<ChartData> ChartFromStageText(std::string_view text) {
    auto read = stage::ReadStageTextForGame(text);
    if (!read) {
        return std::nullopt;
    }
    const stage::GameStageText& stageText = *read;
    if (stageText.bpmChanges.empty() || stageText.bpmChanges.front().bpm <= 0) {
        return std::nullopt;
    }

    ChartData chart;
    chart.header = stageText.header;
    // Joined with a space even when the subtitle is empty, which leaves a trailing space.
    chart.displayTitle = chart.header.stageName + " " + chart.header.subTitle;
    chart.lanes = stageText.lanes;
    // Changes beyond stage::MaxBpmChanges are dropped so the copy stays inside chart.bpmChanges.
    const std::size_t changes =
        std::min<std::size_t>(stageText.bpmChanges.size(), stage::MaxBpmChanges);
    std::copy_n(stageText.bpmChanges.begin(), changes, chart.bpmChanges.begin());
    chart.noteCount = stageText.noteCount;
    chart.positionCount = stageText.positionCount;
    // The identity is taken from the whole text, not from the header fields.
    chart.stageId = records::StageIdentityOfText(text);
    return chart;
}

stage::Result<ChartData, StageProblem> ReadStageForPlay(const std::string& stageFolder,
                                                        const std::string& fileName) {
    if (fileName.empty()) {
        return stage::Fail(StageProblem::NotStageData);
    }
    const auto text = stage::ReadStageFile(stageFolder + fileName);
    if (!text) {
        return stage::Fail(ProblemOf(text.error()));
    }
    std::optional<ChartData> chart = ChartFromStageText(*text);
    if (!chart) {
        return stage::Fail(StageProblem::NotStageData);
    }
    chart->loadedFile = fileName;
    return std::move(*chart);
}

void LoadStageForPlay(Session& session) {
    const StageLibrary& library = session.library;
    std::string fileName;
    // A selection past the list's end leaves the name empty, which fails as not stage data.
    if (library.selected < library.count()) {
        fileName = library.entries[library.selected].fileName;
    }
    // Cleared before the read, so a failed load leaves it empty.
    session.chart.loadedFile.clear();
    auto chart = ReadStageForPlay(session.stageFolder, fileName);
    if (!chart) {
        ShowStageProblem(session, chart.error());
        return;
    }
    session.chart = std::move(chart).value();
}
