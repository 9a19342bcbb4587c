// The play's clock on the chart's schedule: the ticks each position starts at, the step length
// and the great window, moved on by the stage's timing rules (stage/chart_time.h), so that the
// play and the editor's times of positions count the same milliseconds. Used by the play set-up
// and the play loop.
#pragma once

#include <cstdint>
#include <span>

#include "game/play/play_state.h"
#include "stage/chart_time.h"

using stage::BpmOutcome;

// Sets the BPM in force, stepLength and greatWindow from bpm; the phase is left alone. A BPM of
// 0 or less is refused and the clock keeps the BPM in force.
BpmOutcome ApplyBpm(PlayClock& clock, std::int32_t bpm);

// The GREAT window at a BPM: a press earns GREAT from its note's time up to this many ms after
// it (never before it); 0 for a BPM the schedule refuses.
std::int32_t GreatWindowAtBpm(std::int32_t bpm);

// Where a median press error (ms, late positive) lies in the GREAT window of `greatWindow` ms:
// the middle half of the window is centred; before it early, after it late.
enum class TimingPlace { Early, Centred, Late };
TimingPlace PlaceInGreatWindow(std::int32_t medianMs, std::int32_t greatWindow);

// The offset that moves a player whose presses fell `medianMs` late (with `offsetMs` applied)
// to the middle of the GREAT window: every note due that much later or earlier. Held within the
// offset's range by the caller.
std::int32_t CentringOffsetMs(std::int32_t offsetMs, std::int32_t medianMs,
                              std::int32_t greatWindow);

// Moves the schedule on by one position.
void AdvancePosition(PlayClock& clock);

// Applies the change of the list due at the current position (stage::TakeDueChange).
void ApplyDueBpmChange(PlayClock& clock, std::span<const stage::BpmChange> changes);

// The clock as the schedule has it once `position` has become current, in a play that started
// at position 0 with `start` (the first BPM applied): the same steps and BPM changes the play
// loop takes, so stepStart - start.stepStart is the position's time in ms and a play begun there
// keeps every later note exactly where a whole play has it. A position past the end of the
// position range is taken as its last one.
PlayClock ClockAtPosition(PlayClock start, int position, std::span<const stage::BpmChange> changes);
