/*
 * Times chart positions from BPMs. A step of 15000/BPM ms is split into whole milliseconds and
 * hundredths, and a 100-step phase cycle spreads the hundredths as extra milliseconds. SetBpm
 * fills a StepSchedule's split, StepLength and NextPhase advance it one position, and
 * TakeDueChange switches the BPM on arrival. PositionTimesMs runs that loop from position 0, and
 * PositionTimeMs keeps its last entry.
 */
#include "stage/chart_time.h"

namespace stage {

StepSplit SplitStep(std::int32_t bpm) {
    // Hundredths of a millisecond, truncated: BPM 140 gives 1500000/140 = 10714, so 107 ms and 14
    // hundredths.
    const std::int32_t hundredths = 1500000 / bpm;
    return StepSplit{hundredths / 100, static_cast<std::int16_t>(hundredths % 100)};
}

std::int32_t StepLengthAt(StepSplit split, std::int16_t phase) {
    // With 14 hundredths, phases 0..13 last 108 ms and phases 14..99 last 107 ms, so 100 steps
    // total 10714 ms.
    return phase < split.hundredths ? split.whole + 1 : split.whole;
}

std::int16_t PhaseAfter(StepSplit split, std::int16_t phase) {
    return split.hundredths > 0 ? static_cast<std::int16_t>((phase + 1) % 100) : phase;
}

BpmOutcome SetBpm(StepSchedule& schedule, std::int32_t bpm) {
    if (bpm <= 0) {
        return BpmOutcome::Refused;
    }
    schedule.bpm = bpm;
    schedule.split = SplitStep(bpm);
    return BpmOutcome::Applied;
}

std::int32_t StepLength(const StepSchedule& schedule) {
    return StepLengthAt(schedule.split, schedule.phase);
}

void NextPhase(StepSchedule& schedule) {
    schedule.phase = PhaseAfter(schedule.split, schedule.phase);
}

BpmOutcome TakeDueChange(StepSchedule& schedule, std::span<const BpmChange> changes, int position) {
    const auto index = static_cast<std::size_t>(schedule.nextChange);
    if (schedule.nextChange < 0 || index >= changes.size() || changes[index].position != position) {
        return BpmOutcome::Refused;
    }
    // Advanced before SetBpm, so a refused BPM still leaves the list.
    schedule.nextChange = static_cast<std::int16_t>(schedule.nextChange + 1);
    return SetBpm(schedule, changes[index].bpm);
}

std::vector<std::int64_t> PositionTimesMs(std::span<const BpmChange> changes, int lastPosition) {
    StepSchedule schedule;
    std::vector<std::int64_t> times;
    if (changes.empty() || lastPosition < 0 || lastPosition > MaxPosition ||
        SetBpm(schedule, changes.front().bpm) == BpmOutcome::Refused) {
        return times;
    }
    times.reserve(static_cast<std::size_t>(lastPosition) + 1);
    std::int64_t time = 0;
    times.push_back(time);
    // The steps the play takes: on to the next position, then the change due on arrival there.
    for (int p = 0; p < lastPosition; ++p) {
        time += StepLength(schedule);
        NextPhase(schedule);
        TakeDueChange(schedule, changes, p + 1);
        times.push_back(time);
    }
    return times;
}

std::optional<std::int64_t> PositionTimeMs(std::span<const BpmChange> changes, int position) {
    // Each call replays every step from position 0.
    const std::vector<std::int64_t> times = PositionTimesMs(changes, position);
    if (times.empty()) {
        return std::nullopt;
    }
    return times.back();
}

}  // namespace stage
