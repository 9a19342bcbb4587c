#include "game/play/play_timing.h"

#include <algorithm>
#include <limits>

namespace {

// The step of the BPM just set, and the great window, which is taken from that first step.
void TakeNewStep(PlayClock& clock) {
    clock.stepLength = stage::StepLength(clock.schedule);
    // 56 % of the step, rounded to the nearest; 56 × stepLength / 100 never ends in .5.
    const std::int32_t window = (clock.stepLength * 56 + 50) / 100;
    clock.greatWindow = static_cast<std::int16_t>(window >= 75 ? 75 : window);
}

}  // namespace

std::int32_t GreatWindowAtBpm(std::int32_t bpm) {
    PlayClock clock;
    if (ApplyBpm(clock, bpm) == BpmOutcome::Refused) {
        return 0;
    }
    return clock.greatWindow;
}

TimingPlace PlaceInGreatWindow(std::int32_t medianMs, std::int32_t greatWindow) {
    // In quarters, so that a window of any length splits without rounding.
    const std::int64_t quarters = std::int64_t{medianMs} * 4;
    if (quarters < greatWindow) {
        return TimingPlace::Early;
    }
    if (quarters >= std::int64_t{greatWindow} * 3) {
        return TimingPlace::Late;
    }
    return TimingPlace::Centred;
}

std::int32_t CentringOffsetMs(std::int32_t offsetMs, std::int32_t medianMs,
                              std::int32_t greatWindow) {
    // Presses `medianMs` after the notes' time want the notes that much later, less half the
    // window, so that they land in its middle.
    const std::int64_t offset = std::int64_t{offsetMs} + medianMs - greatWindow / 2;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(offset, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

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
