// The waits every screen is built from: the only places where the window's events are let
// through (the pump and the window keys), so that a close request is acted on there.
#pragma once

#include <cstdint>
#include <span>

struct Session;

// Sleeps 1 ms at a time until the counter has moved ms on (modulo 2^32, so a wait across the
// counter's wrap ends on time), then lets the window's events through once and writes the
// preferences when a window key changed them. ms <= 0 does not sleep. Throws WindowClosed when
// the player closed the window.
void WaitMs(Session& session, std::int32_t ms);

// The window's events let through once without waiting: the pump and the window keys. A window
// choice changed meanwhile is not written here: the play loop and the calibration call it once
// per frame, and the disk may take longer than a frame; the next WaitMs writes it. Throws
// WindowClosed.
void LetWindowEventsThrough(Session& session);

// WaitMs that also polls the keys (virtual-key codes) on each of its sleeps and ends at the first
// poll that finds one of them down, without the pump. Untouched, it waits exactly as WaitMs.
enum class WaitEnd { Elapsed, KeyDown };
WaitEnd WaitMsUnlessKey(Session& session, std::int32_t ms, std::span<const int> keys);

// Waits with WaitMs(1) per poll while the key is down.
void WaitForRelease(Session& session, int virtualKey);
void WaitForLaneRelease(Session& session, int lane);
// Waits until every lane key is up, lane 1's first: a press that brought the player to a screen
// must not act on it.
void WaitForLaneKeysUp(Session& session);
