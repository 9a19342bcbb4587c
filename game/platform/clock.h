// The game's time: a millisecond counter and a way to wait. The play loop's schedule, the waits
// of the screens and the simulated platform's virtual time all go through it.
#pragma once

#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;

    // The 32-bit millisecond counter; it wraps after 2^32 ms, so take differences unsigned.
    virtual std::uint32_t Ticks() = 0;
    virtual void Sleep(std::uint32_t ms) = 0;
};
