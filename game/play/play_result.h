// The figures of a finished play: BAD count, GREAT ratio, rank value and rank. Used by the result
// screen, the records and tovar-replay.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/play/play_state.h"

// The ranks, best first.
enum class Rank { Max, SSS, SS, S, AAA, AA, A, B, C, D, E, F };

// The rank of a rank value of 0..200.
Rank RankFor(std::int32_t rankValue);

// The rank's letters: "MAX", "SSS", "SS", "S", ... "F". The records keep them so; the result
// screen pads them to three characters.
std::string_view RankLetters(Rank rank);

struct PlayFigures {
    std::int32_t badCount = 0;  // missed and never judged notes
    std::int32_t greatRatio = 0;
    std::int32_t rankValue = 0;  // a GREAT weighs 2, a GOOD 1; 200 is all GREAT
    Rank rank = Rank::F;
};

// Exact integer arithmetic. A chart without notes has ratio 0 and rank value 0 (F).
PlayFigures FiguresFor(const PlayTally& tally, std::int32_t noteCount);
