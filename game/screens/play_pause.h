// The pause of a play (the pause key): the music stops and the screen says so; the pause key
// again rewinds the play 2 s, counts in "3", "2", "1" and starts the music there, on the same
// schedule, so that the notes after the pause are judged exactly as without it. Escape quits
// and a retry key retries from the pause. Called by the play loop.
#pragma once

#include <cstdint>

#include "game/session.h"

// How far back a resumed play starts, in song ms (at most to the play's first position), and
// each step of the count-in in real ms.
inline constexpr std::int32_t PauseRewindMs = 2000;
inline constexpr std::int32_t CountInStepMs = 500;
inline constexpr int CountInSteps = 3;

enum class PauseEnd { Resumed, Quit, Retry };

// Where the play loop began: the clock of its first position, and the music's time there.
struct PlayLoopStart {
    PlayClock first;
    std::uint32_t musicStartMs = 0;
};

// The clock as the schedule has it at the latest position no later than songTick, from `from`
// on and never past `current`'s position: the position a rewind goes back to.
PlayClock ClockRewoundTo(const PlayClock& from, const PlayClock& current, Tick songTick,
                         std::span<const stage::BpmChange> changes);

// Pauses the play in progress until the player resumes or leaves; counts the pause.
PauseEnd PausePlay(Session& session, const PlayLoopStart& start);
