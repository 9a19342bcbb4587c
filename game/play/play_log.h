// What a play leaves for the records beyond its tally: the judgements of each measure (the
// weak spots) and the lane keys as the play saw them, in ms after its start tick (its replay).
// Filled by the play loop; read when the play is recorded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage/chart_time.h"
#include "stage/stage_text.h"

enum class Judgement;

// Counts of one measure's judgements, indexed by Judgement (Great, Good, Ok, Miss).
using MeasureJudgements = std::array<std::int32_t, 4>;

// One change of a lane key: down or up, at ms after the play's start tick.
struct KeyChange {
    std::uint32_t ms = 0;
    std::int32_t lane = 0;  // 1..LaneCount
    enum class Edge { Down, Up } edge = Edge::Down;
};

// A play of the longest chart presses each of its at most 2001 notes once: 4002 changes. A
// player who mashes the keys throughout makes more; beyond this bound the play keeps no key
// changes at all (a part would replay as another play). At most 17 bytes a line, the bound's
// key file stays within the records' bound for a play's key presses (256 KB).
inline constexpr std::size_t MaxLoggedKeyChanges = 15000;

struct PlayLog {
    std::vector<MeasureJudgements> measures;  // measure m: positions 16m..16m+15
    std::vector<KeyChange> keyChanges;
    std::array<bool, stage::LaneCount> keysDown{};
    enum class Keys { Complete, Overflowed } keys = Keys::Complete;
};

// Counts a judged note in its measure; a position outside the chart counts nowhere.
void LogJudgement(PlayLog& log, int position, Judgement judgement);

// Adds a change for every lane key whose state differs from the last one seen.
void LogLaneKeys(PlayLog& log, const std::array<bool, stage::LaneCount>& keys, std::uint32_t ms);
