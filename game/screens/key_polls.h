// The key polls every screen and the play loop are built from: a key or a lane's key down, the
// lane keys at once, the retry keys. Each asks the platform's key state; none runs the event
// pump.
#pragma once

#include <cstdint>
#include <span>

#include "game/platform/platform.h"
#include "game/play/judgement.h"

struct Session;

bool AnyKeyDown(Session& session, std::span<const int> keys);

// The keys that end a play, or its result or failure screen, and start the stage again.
inline constexpr int RetryKeys[] = {Vk::F5, Vk::Backspace};
bool RetryKeyDown(Session& session);

// The play's own keys: P pauses and resumes (Escape keeps its meaning), 1 and 2 make the scroll
// time shorter and longer.
inline constexpr int PauseKey = 'P';
inline constexpr int ScrollShorterKey = '1';
inline constexpr int ScrollLongerKey = '2';

// The key state of lane 0..4's key from the key string; 0 when up. A lane beyond the key
// string is never down.
std::uint16_t LaneKeyState(Session& session, int lane);

// Whether a key (virtual-key code) or a lane's key is down: any non-zero state counts.
bool KeyDown(Session& session, int virtualKey);
bool LaneKeyDown(Session& session, int lane);
// Every lane key's LaneKeyDown, lane 1's first.
LaneKeys QueryLaneKeys(Session& session);
