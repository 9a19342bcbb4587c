/*
 * Fills a PlayLog during a play: judgement counts per measure, with the measure list grown on
 * demand, and the lane key edges the play saw, kept only while they stay within
 * MaxLoggedKeyChanges.
 */
#include "game/play/play_log.h"

#include "game/play/play_state.h"

void LogJudgement(PlayLog& log, int position, Judgement judgement) {
    if (position < 0 || position >= stage::PositionSlots) {
        return;
    }
    const auto measure = static_cast<std::size_t>(position / stage::PositionsPerMeasure);
    if (log.measures.size() <= measure) {
        // resize zero-fills any measures skipped on the way.
        log.measures.resize(measure + 1);
    }
    ++log.measures[measure][static_cast<std::size_t>(judgement)];
}

void LogLaneKeys(PlayLog& log, const std::array<bool, stage::LaneCount>& keys, std::uint32_t ms) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == log.keysDown[i]) {
            continue;
        }
        log.keysDown[i] = keys[i];
        // keysDown follows the keys even after overflow, so no stale edge appears. The kept
        // changes are dropped and their memory freed.
        if (log.keys == PlayLog::Keys::Overflowed) {
            continue;
        }
        if (log.keyChanges.size() >= MaxLoggedKeyChanges) {
            log.keys = PlayLog::Keys::Overflowed;
            log.keyChanges.clear();
            log.keyChanges.shrink_to_fit();
            continue;
        }
        log.keyChanges.push_back({ms, static_cast<std::int32_t>(i + 1),
                                  keys[i] ? KeyChange::Edge::Down : KeyChange::Edge::Up});
    }
}
