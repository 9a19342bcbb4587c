// The stage under edit: chart, BPM changes and properties, as the editor holds them in memory.
// Owned by ModProgram; written to and read from stage files by the save and the load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qxe {

// Positions 0 to 2000. The grid shows 0 to 1999; slot 2000 only receives what an insertion
// pushes beyond 1999 (and a load of a 2001-position chart), so a deletion can bring it back.
inline constexpr int EditorSlots = 2001;
inline constexpr int LastGridPosition = 1999;
inline constexpr int OverflowSlot = 2000;

// noteLane value of a position without a note.
inline constexpr std::int16_t NoNote = -1;

struct EditorDocument {
    // -1: no note; 0 to 4: one note on lane Z, X, C, V or B.
    std::array<std::int16_t, EditorSlots> noteLane{};
    // Greater than 0: the BPM in force from this position on; 0 or less: no change here.
    std::array<std::int16_t, EditorSlots> bpmChange{};

    std::string stageName = "NewStage";
    std::string subTitle;
    std::string genre;
    std::string artist = "NoName";
    std::string musicFile;
    std::string titleBpm;
    std::string bgFile;
    std::string objFile;
    std::int16_t level = 1;
    // Last position saved and measured: 0 to 1999 when typed, up to 2000 after a load.
    std::int16_t endPosition = 1999;

    EditorDocument() { noteLane.fill(NoNote); }
};

}  // namespace qxe
