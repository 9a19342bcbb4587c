// How long the chart's positions last: the step length of a BPM as whole milliseconds plus
// hundredths spread over the steps, and the time of a position from position 0 with the chart's
// BPM changes. The game's play clock steps by these; the editor shows the time of a row by them,
// so both count the same milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "stage/stage_text.h"

namespace stage {

// A beat of a chart is four positions, a measure four beats: where a test play clicks and the
// editor marks its rows.
inline constexpr int PositionsPerBeat = 4;
inline constexpr int PositionsPerMeasure = 16;

// One step (position) lasts 15000 / BPM ms, held as whole milliseconds plus hundredths.
struct StepSplit {
    std::int32_t whole = 0;
    std::int16_t hundredths = 0;  // 0..99
};

// The split of a BPM greater than 0.
StepSplit SplitStep(std::int32_t bpm);

// The length of the step at `phase` (0..99): hundredths of every 100 steps last one millisecond
// longer, the first ones of the cycle.
std::int32_t StepLengthAt(StepSplit split, std::int16_t phase);

// The phase of the next step. A BPM without hundredths leaves the phase where it is.
std::int16_t PhaseAfter(StepSplit split, std::int16_t phase);

// Milliseconds from the start of position 0 to the start of `position`, as the play schedules
// them: the first change's BPM from the start, later changes strictly in list order at most one
// per position, a change to a BPM of 0 or less passed over. Nothing when the first change is
// missing or not above 0, or the position lies outside 0..MaxPosition.
std::optional<std::int64_t> PositionTimeMs(std::span<const BpmChange> changes, int position);

}  // namespace stage
