#include "game/play/play_timing.h"

#include "stage/chart_time.h"

namespace {

// The step lengths are the stage's own (stage/chart_time.h), so that the editor's times of
// positions count the same milliseconds as the play.
stage::StepSplit SplitOf(const PlayClock& clock) {
    return stage::StepSplit{clock.stepWhole, clock.stepHundredths};
}

std::int32_t LengthAtPhase(const PlayClock& clock) {
    return stage::StepLengthAt(SplitOf(clock), clock.stepPhase);
}

}  // namespace

BpmOutcome ApplyBpm(PlayClock& clock, std::int32_t bpm) {
    if (bpm <= 0) {
        return BpmOutcome::Refused;
    }
    clock.currentBpm = bpm;
    const stage::StepSplit split = stage::SplitStep(bpm);
    clock.stepHundredths = split.hundredths;
    clock.stepWhole = split.whole;
    clock.stepLength = LengthAtPhase(clock);
    // 56 % of the step, rounded to the nearest; 56 × stepLength / 100 never ends in .5.
    const std::int32_t window = (clock.stepLength * 56 + 50) / 100;
    clock.greatWindow = static_cast<std::int16_t>(window >= 75 ? 75 : window);
    return BpmOutcome::Applied;
}

void AdvancePosition(PlayClock& clock) {
    clock.previousStepStart = clock.stepStart;
    clock.stepStart += static_cast<Tick>(clock.stepLength);
    clock.stepPhase = stage::PhaseAfter(SplitOf(clock), clock.stepPhase);
    clock.stepLength = LengthAtPhase(clock);
    clock.position = static_cast<std::int16_t>(clock.position + 1);
}

void ApplyDueBpmChange(PlayClock& clock, std::span<const std::int16_t> changePos,
                       std::span<const std::int16_t> changeBpm) {
    const auto index = static_cast<std::size_t>(clock.nextChange);
    if (clock.nextChange < 0 || index >= changePos.size() || index >= changeBpm.size()) {
        return;
    }
    if (clock.position != changePos[index]) {
        return;
    }
    ApplyBpm(clock, changeBpm[index]);
    clock.nextChange = static_cast<std::int16_t>(clock.nextChange + 1);
}

PlayClock ClockAtPosition(PlayClock start, int position, std::span<const std::int16_t> changePos,
                          std::span<const std::int16_t> changeBpm) {
    const int target = position < stage::MaxPosition ? position : stage::MaxPosition;
    while (start.position < target) {
        AdvancePosition(start);
        ApplyDueBpmChange(start, changePos, changeBpm);
    }
    return start;
}
