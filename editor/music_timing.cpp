/*
 * Turns the document's BPM changes and a song's data into grid rows and back. Row times are
 * searched by binary search, and GuideRows snaps note onsets to their nearest rows with it.
 * TapCounter keeps the recent taps and hands them to TappedBpm, which takes a filtered median
 * interval.
 */
#include "editor/music_timing.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_session.h"
#include "stage/chart_time.h"

namespace qxe {

namespace {

// The largest std::int16_t, the type the document stores BPMs in.
constexpr int MaxBpm = 32767;

// Callers pass at least one value; {3, 1, 2} gives 2 and {4, 1, 3, 2} gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

std::vector<std::int64_t> RowTimes(const EditorDocument& document) {
    return stage::PositionTimesMs(BpmChangesOf(document), LastGridPosition);
}

int RowAtSongTime(std::span<const std::int64_t> times, double ms) {
    if (times.empty() || std::isnan(ms)) {
        return 0;
    }
    // Finds the first row time later than ms; the row before it is heard. With times 0, 125, 250,
    // ms 200 gives row 1, and ms 125 also row 1.
    const auto after = std::upper_bound(times.begin(), times.end(), ms,
                                        [](double t, std::int64_t row) { return t < row; });
    return after == times.begin() ? 0 : static_cast<int>(after - times.begin()) - 1;
}

std::optional<int> TappedBpm(std::span<const std::int64_t> tapsMs) {
    if (tapsMs.size() < static_cast<std::size_t>(MinTapCount)) {
        return std::nullopt;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < tapsMs.size(); ++i) {
        intervals.push_back(static_cast<double>(tapsMs[i] - tapsMs[i - 1]));
    }
    const double first = Median(intervals);
    std::vector<double> kept;
    std::copy_if(intervals.begin(), intervals.end(), std::back_inserter(kept),
                 [first](double interval) { return std::abs(interval - first) < first / 4.0; });
    // More than half the intervals must survive: of 7, 4 must be kept. Eight taps 500 ms apart
    // keep all 7 and give 60000 / 500 = 120 BPM.
    if (first <= 0.0 || kept.size() * 2 <= intervals.size()) {
        return std::nullopt;
    }
    const double bpm = std::round(60000.0 / Median(kept));
    if (!(bpm >= 1.0 && bpm <= MaxBpm)) {
        return std::nullopt;
    }
    return static_cast<int>(bpm);
}

std::optional<int> TapCounter::Tap(std::int64_t nowMs) {
    // A pause of TapPauseMs or more, or a clock that went back, starts a new count with this tap.
    if (!taps_.empty() && (nowMs - taps_.back() >= TapPauseMs || nowMs < taps_.back())) {
        taps_.clear();
    }
    taps_.push_back(nowMs);
    if (taps_.size() > static_cast<std::size_t>(MaxTapCount)) {
        taps_.erase(taps_.begin());
    }
    return TappedBpm(taps_);
}

std::vector<int> GuideRows(std::span<const double> onsetsMs, std::span<const std::int64_t> times) {
    std::vector<int> rows;
    if (times.size() < 2) {
        return rows;
    }
    const double firstStep = static_cast<double>(times[1] - times[0]);
    for (const double onset : onsetsMs) {
        // Half the first row's length is the tolerance before row 0; a NaN onset fails the
        // comparison and is dropped too.
        if (!(onset >= -firstStep / 2.0) || onset > static_cast<double>(times.back())) {
            continue;
        }
        int row = RowAtSongTime(times, onset);
        // The nearer of the row the time falls in and the next.
        if (row + 1 < static_cast<int>(times.size()) &&
            static_cast<double>(times[row + 1]) - onset < onset - static_cast<double>(times[row])) {
            // With rows at 0 and 125, onset 70 goes to row 1 (55 ms against 70); a tie keeps the
            // earlier row.
            ++row;
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<int> NextGuideRow(std::span<const int> guideRows, int position) {
    const auto next = std::upper_bound(guideRows.begin(), guideRows.end(), position);
    if (next == guideRows.end()) {
        return std::nullopt;
    }
    return *next;
}

std::vector<stage::BpmChange> BpmChangesOfTempoMap(const sound::MidiTempoMap& map) {
    std::vector<stage::BpmChange> changes;
    // std::max keeps a zero ticks-per-quarter from dividing by zero; at 480 ticks per quarter and
    // four positions per beat a position is 120 ticks, so tick 1000 rounds to position 8.
    const double ticksPerPosition =
        std::max(map.TicksPerQuarter(), 1) / static_cast<double>(stage::PositionsPerBeat);
    for (const sound::TempoChange& change : map.Changes()) {
        const double position = std::round(static_cast<double>(change.tick) / ticksPerPosition);
        if (!(position >= 0.0 && position <= LastGridPosition)) {
            continue;
        }
        const auto bpm =
            static_cast<std::int16_t>(std::clamp(sound::BeatsPerMinute(change), 1, MaxBpm));
        const auto at = static_cast<std::int16_t>(position);
        // Only the last entry is compared, so changes rounding to one position merge when they
        // come one after another in the map.
        if (!changes.empty() && changes.back().position == at) {
            changes.back().bpm = bpm;
        } else {
            changes.push_back(stage::BpmChange{at, bpm});
        }
    }
    return changes;
}

}  // namespace qxe
