// The stage under edit: chart, BPM changes and properties, as the editor holds them in memory.
// Owned by EditorSession; written to and read from stage files by the save and the load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stage/stage_text.h"

namespace qxe {

// Positions 0 to stage::MaxPosition. The grid shows 0 to LastGridPosition; the last slot only
// receives what an insertion pushes beyond it (and a load of a full chart), so a deletion can
// bring it back.
inline constexpr int LastGridPosition = stage::MaxPosition - 1;

// The header of a new stage; the save checks that the required fields are filled.
inline stage::StageHeader NewStageHeader() {
    stage::StageHeader header;
    header.stageName = "NewStage";
    header.artist = "NoName";
    header.level = 1;
    return header;
}

struct EditorDocument {
    stage::StageHeader header = NewStageHeader();
    // stage::NoNote, or one note on lane 1 to stage::LaneCount ("Z" to "B").
    std::array<std::uint8_t, stage::PositionSlots> lanes{};
    // Greater than 0: the BPM in force from this position on; 0 or less: no change here.
    std::array<std::int16_t, stage::PositionSlots> bpmChange{};
    // Last position saved and measured: 0 to LastGridPosition when typed, up to
    // stage::MaxPosition after a load.
    std::int16_t endPosition = LastGridPosition;

    bool operator==(const EditorDocument&) const = default;
};

}  // namespace qxe
