#include "game/play/play_timing.h"

namespace {

// The step of the BPM just set, and the great window, which is taken from that first step.
void TakeNewStep(PlayClock& clock) {
    clock.stepLength = stage::StepLength(clock.schedule);
    // 56 % of the step, rounded to the nearest; 56 × stepLength / 100 never ends in .5.
    const std::int32_t window = (clock.stepLength * 56 + 50) / 100;
    clock.greatWindow = static_cast<std::int16_t>(window >= 75 ? 75 : window);
}

}  // namespace

BpmOutcome ApplyBpm(PlayClock& clock, std::int32_t bpm) {
    if (stage::SetBpm(clock.schedule, bpm) == BpmOutcome::Refused) {
        return BpmOutcome::Refused;
    }
    TakeNewStep(clock);
    return BpmOutcome::Applied;
}

void AdvancePosition(PlayClock& clock) {
    clock.previousStepStart = clock.stepStart;
    clock.stepStart += static_cast<Tick>(clock.stepLength);
    stage::NextPhase(clock.schedule);
    clock.stepLength = stage::StepLength(clock.schedule);
    clock.position = static_cast<std::int16_t>(clock.position + 1);
}

void ApplyDueBpmChange(PlayClock& clock, std::span<const stage::BpmChange> changes) {
    if (stage::TakeDueChange(clock.schedule, changes, clock.position) == BpmOutcome::Applied) {
        TakeNewStep(clock);
    }
}

PlayClock ClockAtPosition(PlayClock start, int position,
                          std::span<const stage::BpmChange> changes) {
    const int target = position < stage::MaxPosition ? position : stage::MaxPosition;
    while (start.position < target) {
        AdvancePosition(start);
        ApplyDueBpmChange(start, changes);
    }
    return start;
}
