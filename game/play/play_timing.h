// The play's schedule: step lengths from the BPM, the move to the next chart position and the
// BPM changes of the chart. Used by the play set-up and the play loop.
#pragma once

#include <cstdint>
#include <span>

#include "game/play/play_state.h"

enum class BpmOutcome { Applied, Refused };

// Sets currentBpm, stepWhole, stepHundredths, stepLength and greatWindow from bpm; stepPhase is
// left alone. A BPM of 0 or less is refused and the clock keeps the BPM in force.
BpmOutcome ApplyBpm(PlayClock& clock, std::int32_t bpm);

// Moves the schedule on by one position.
void AdvancePosition(PlayClock& clock);

// Applies the change listed at nextChange when it names the current position. Changes are taken
// strictly in list order, at most one per position; a change to a BPM of 0 or less is passed over.
void ApplyDueBpmChange(PlayClock& clock, std::span<const std::int16_t> changePos,
                       std::span<const std::int16_t> changeBpm);

// The clock as the schedule has it once `position` has become current, in a play that started
// at position 0 with `start` (the first BPM applied): the same steps and BPM changes the play
// loop takes, so stepStart - start.stepStart is the position's time in ms and a play begun there
// keeps every later note exactly where a whole play has it. A position past the end of the
// position range is taken as its last one.
PlayClock ClockAtPosition(PlayClock start, int position, std::span<const std::int16_t> changePos,
                          std::span<const std::int16_t> changeBpm);
