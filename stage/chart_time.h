// How long the chart's positions last: the step length of a BPM as whole milliseconds plus
// hundredths spread over the steps, the BPM changes taken on the way, and the time of a position
// from position 0. The game's play clock steps by these rules; the editor shows the time of a
// row by them, so both count the same milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// Where the schedule stands at a position: the BPM in force, its step, the place in the
// hundredths cycle and the list's next change to take.
struct StepSchedule {
    std::int32_t bpm = 0;
    StepSplit split;
    std::int16_t phase = 0;       // 0..99, decides which steps get the extra millisecond
    std::int16_t nextChange = 1;  // index of the next BPM change to take; the first is the start
};

enum class BpmOutcome { Applied, Refused };

// Makes `bpm` the BPM in force; the phase is left alone. A BPM of 0 or less is refused and the
// one in force is kept.
BpmOutcome SetBpm(StepSchedule& schedule, std::int32_t bpm);

// The length of the current position's step.
std::int32_t StepLength(const StepSchedule& schedule);

// Moves the hundredths cycle on by one position.
void NextPhase(StepSchedule& schedule);

// Takes the change listed at nextChange when it names `position`, the position just reached.
// Changes are taken strictly in list order, at most one per position, so a change that names
// any other position holds back itself and every later one; a change to a BPM of 0 or less is
// taken off the list and passed over. Applied when the BPM in force was set.
BpmOutcome TakeDueChange(StepSchedule& schedule, std::span<const BpmChange> changes, int position);

// Milliseconds from the start of position 0 to the start of `position`, as the play schedules
// them: the first change's BPM from the start, later changes strictly in list order at most one
// per position, a change to a BPM of 0 or less passed over. Nothing when the first change is
// missing or not above 0, or the position lies outside 0..MaxPosition.
// The same for every position from 0 to `lastPosition`, in one pass: empty where PositionTimeMs
// would answer nothing.
std::vector<std::int64_t> PositionTimesMs(std::span<const BpmChange> changes, int lastPosition);

std::optional<std::int64_t> PositionTimeMs(std::span<const BpmChange> changes, int position);

}  // namespace stage
