/*
 * Keeps step timing in whole milliseconds. ApplyBpm splits a step into whole ms and hundredths.
 * AdvancePosition moves the start on and picks each step's length by phase. ApplyDueBpmChange
 * walks the change list through nextChange. ClockAtPosition repeats the play loop's order, advance
 * and then change.
 */
#include "game/play_timing.h"

namespace {

// One step is 15000 / BPM ms, held as whole milliseconds plus hundredths; the hundredths are
// spread by stepPhase so that stepHundredths of every 100 steps last one millisecond longer.
std::int32_t LengthAtPhase(const PlayClock& clock) {
    return clock.stepPhase < clock.stepHundredths ? clock.stepWhole + 1 : clock.stepWhole;
}

}  // namespace

BpmOutcome ApplyBpm(PlayClock& clock, std::int32_t bpm) {
    if (bpm <= 0) {
        return BpmOutcome::Refused;
    }
    clock.currentBpm = bpm;
    // For example, BPM 140 gives 10714 hundredths: steps of 107 ms, or 108 ms at the 14 phases
    // below 14, so 100 steps take 10714 ms. The phase is kept across a BPM change.
    const std::int32_t hundredths = 1500000 / bpm;
    clock.stepHundredths = static_cast<std::int16_t>(hundredths % 100);
    clock.stepWhole = hundredths / 100;
    clock.stepLength = LengthAtPhase(clock);
    // 56 % of the step, rounded to the nearest; 56 × stepLength / 100 never ends in .5.
    const std::int32_t window = (clock.stepLength * 56 + 50) / 100;
    // Any step of 134 ms or more reaches 75 and is capped there.
    clock.greatWindow = static_cast<std::int16_t>(window >= 75 ? 75 : window);
    return BpmOutcome::Applied;
}

void AdvancePosition(PlayClock& clock) {
    clock.stepStart += static_cast<Tick>(clock.stepLength);
    if (clock.stepHundredths > 0) {
        clock.stepPhase = static_cast<std::int16_t>((clock.stepPhase + 1) % 100);
        clock.stepLength = LengthAtPhase(clock);
    } else {
        clock.stepLength = clock.stepWhole;
    }
    clock.position = static_cast<std::int16_t>(clock.position + 1);
}

void ApplyDueBpmChange(PlayClock& clock, std::span<const std::int16_t> changePos,
                       std::span<const std::int16_t> changeBpm) {
    const auto index = static_cast<std::size_t>(clock.nextChange);
    if (clock.nextChange < 0 || index >= changePos.size() || index >= changeBpm.size()) {
        return;
    }
    // Changes are taken one at a time in list order, and only at their exact position. A refused
    // BPM still moves nextChange on.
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
