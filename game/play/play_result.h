// The figures of a finished play: BAD count, GREAT ratio, rank value and rank letters. Used by
// the result screen and by tovar-replay.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/play/play_state.h"

// Rank letters for a rank value of 0..200, always three characters ("MAX", "SS ", " S ", ...).
std::string_view RankFor(std::int32_t rankValue);

struct PlayFigures {
    std::int32_t badCount = 0;  // missed and never judged notes
    std::int32_t greatRatio = 0;
    std::int32_t rankValue = 0;  // a GREAT weighs 2, a GOOD 1; 200 is all GREAT
    std::string_view rank;
};

// Exact integer arithmetic. A chart without notes has ratio 0 and rank value 0 (" F ").
PlayFigures FiguresFor(const PlayTally& tally, std::int32_t noteCount);
