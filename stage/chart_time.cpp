#include "stage/chart_time.h"

namespace stage {

StepSplit SplitStep(std::int32_t bpm) {
    const std::int32_t hundredths = 1500000 / bpm;
    return StepSplit{hundredths / 100, static_cast<std::int16_t>(hundredths % 100)};
}

std::int32_t StepLengthAt(StepSplit split, std::int16_t phase) {
    return phase < split.hundredths ? split.whole + 1 : split.whole;
}

std::int16_t PhaseAfter(StepSplit split, std::int16_t phase) {
    return split.hundredths > 0 ? static_cast<std::int16_t>((phase + 1) % 100) : phase;
}

std::optional<std::int64_t> PositionTimeMs(std::span<const BpmChange> changes, int position) {
    if (changes.empty() || changes.front().bpm <= 0 || position < 0 || position > MaxPosition) {
        return std::nullopt;
    }
    StepSplit split = SplitStep(changes.front().bpm);
    std::int16_t phase = 0;
    std::size_t next = 1;
    std::int64_t time = 0;
    for (int p = 0; p < position; ++p) {
        time += StepLengthAt(split, phase);
        phase = PhaseAfter(split, phase);
        // The change for the position just reached, as the play applies it on arrival.
        if (next < changes.size() && changes[next].position == p + 1) {
            if (changes[next].bpm > 0) {
                split = SplitStep(changes[next].bpm);
            }
            ++next;
        }
    }
    return time;
}

}  // namespace stage
