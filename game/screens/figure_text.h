// How the screens write a play's figures: numbers in fields of seven characters and the rank
// in three. Used by the result screen, the music select screen's best and tovar-replay's report.
#pragma once

#include <cstdint>
#include <string>

#include "game/play/play_result.h"

// A number right-aligned in a field of seven characters.
std::string SevenWide(std::int32_t value);

// "+12ms", "-7ms", "0ms".
std::string SignedMs(std::int32_t ms);

// The rank's letters in three characters, as the result screen shows them: one letter between
// two blanks (" S "), two letters and a blank ("SS "), three as they are ("MAX").
std::string RankText(Rank rank);
