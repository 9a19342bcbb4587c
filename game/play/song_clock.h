// The play's rate and its clock in song time. At a rate of R percent the song runs R/100 times
// as fast as real time, and so does the play: the schedule, the judgement windows and the
// judged presses' timing all count song milliseconds, so that a play at rate R judges a key at
// real time t*100/R as a play at 100 % judges one at t. Used by the play set-up, the play loop
// and the playfield.
#pragma once

#include <cstdint>

#include "game/play/play_state.h"

inline constexpr std::int32_t MinRate = 50;
inline constexpr std::int32_t MaxRate = 150;
inline constexpr std::int32_t RateStep = 5;

// 50 to 150, a multiple of 5.
bool IsPlayRate(std::int32_t percent);

// The song time reached after realMs real milliseconds at the rate (floor of realMs × R/100),
// and the first real millisecond at which songMs has been reached (ceiling of songMs × 100/R):
// SongMsAfter(r) >= s exactly when r >= RealMsOf(s), for every r and s, negative ones too. At
// a rate above 100 a real millisecond covers more than one song millisecond, so some song
// milliseconds are never the song time of a tick; at 100 both are the identity.
std::int64_t SongMsAfter(std::int64_t realMs, std::int32_t percent);
std::int64_t RealMsOf(std::int64_t songMs, std::int32_t percent);

// The song tick at the real tick `now`. Ticks are taken modulo 2^32 around the anchor, as
// TicksSince takes them.
Tick SongTick(const SongClock& clock, Tick now);
