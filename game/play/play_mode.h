// How a play is played: judged on the player's keys, judged with a gauge that never fails the
// play, or played by the game itself. The numbers are the ones "setting.dat" and the records keep.
#pragma once

#include <cstdint>

enum class PlayMode : std::int16_t { Normal = 0, Easy = 1, Auto = 2 };
