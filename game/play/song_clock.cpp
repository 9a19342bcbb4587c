#include "game/play/song_clock.h"

namespace {

// Integer division rounded towards minus infinity (C++ rounds towards zero); d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return q * d > n ? q - 1 : q;
}

}  // namespace

bool IsPlayRate(std::int32_t percent) {
    return percent >= MinRate && percent <= MaxRate && percent % RateStep == 0;
}

std::int64_t SongMsAfter(std::int64_t realMs, std::int32_t percent) {
    return FloorDiv(realMs * percent, NormalRate);
}

std::int64_t RealMsOf(std::int64_t songMs, std::int32_t percent) {
    // ceil(a / b) = -floor(-a / b)
    return -FloorDiv(-songMs * NormalRate, percent);
}

Tick SongTick(const SongClock& clock, Tick now) {
    const std::int64_t song = SongMsAfter(TicksSince(now, clock.anchor), clock.percent);
    return clock.anchor + static_cast<Tick>(clock.shift) + static_cast<Tick>(song);
}
