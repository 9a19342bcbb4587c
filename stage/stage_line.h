// Building the plain stage line from a stage document: the writer side of the format.
// Used by the editor's save, and by tests and tools that make stage files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stage/stage_text.h"

namespace stage {

// The document as the writer sees it.
struct StageLineDocument {
    StageHeader header;   // the eight texts, written exactly as given, and the level
    int endPosition = 0;  // 0..MaxPosition; the line holds positions 0..endPosition
    std::array<std::int16_t, PositionSlots> bpm{};    // 0 or less: no BPM change there
    std::array<std::uint8_t, PositionSlots> lanes{};  // 0 no note, 1..5 lane "Z".."B"
};

// The plain line without line end: the eight texts, the level, two empty fields, a pair
// "position,BPM" for every position up to endPosition with a BPM above 0, and the note string.
// Texts are not checked (see CheckFieldText for what the format can carry); an endPosition
// outside 0..MaxPosition is clamped and a lane outside 0..5 written as no note.
std::string BuildStageLine(const StageLineDocument& document);

}  // namespace stage
