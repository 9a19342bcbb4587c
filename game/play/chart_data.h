// The stage loaded for play: header, lanes of positions 0 to 2000, BPM changes, note count.
// Filled by LoadStageForPlay; read by the play set-up, the play loop and the result screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stage/stage_text.h"

struct ChartData {
    stage::StageHeader header;  // as read by the last load
    // The stage file's name; empty before the first load and after a failed one.
    std::string loadedFile;
    // records::StageIdentityOfText of the text the chart was read from: the records name the
    // stage that was played, whatever its file holds by the play's end.
    std::string stageId;
    std::string displayTitle;  // stageName + " " + subTitle, the caption during play

    // 0 = no note; 1 to 5 = a note on lane 1 ("Z", leftmost) to lane 5 ("B", rightmost).
    std::array<std::uint8_t, stage::PositionSlots> lanes{};

    // The BPM change list in file order; entries after the last change are {0, 0}.
    std::array<stage::BpmChange, stage::MaxBpmChanges> bpmChanges{};

    std::int32_t noteCount = 0;      // positions whose lane is not 0
    std::int16_t positionCount = 0;  // the chart's length, 0 to 2001

    bool operator==(const ChartData&) const = default;
};
