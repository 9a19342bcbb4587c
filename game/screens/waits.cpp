#include "game/screens/waits.h"

#include "game/screens/key_polls.h"
#include "game/screens/window_keys.h"
#include "game/session.h"

void WaitMs(Session& session, std::int32_t ms) {
    WaitMsUnlessKey(session, ms, {});
}

void LetWindowEventsThrough(Session& session) {
    session.platform.PumpEvents();
    HandleWindowKeys(session);
}

WaitEnd WaitMsUnlessKey(Session& session, std::int32_t ms, std::span<const int> keys) {
    Platform& platform = session.platform;
    if (ms > 0) {
        const std::uint32_t target = static_cast<std::uint32_t>(ms);
        const std::uint32_t start = platform.Ticks();
        std::uint32_t now = start;
        // The counter is read before the sleep, so the wait ends one sleep after the counter
        // reached the target. The unsigned difference stays right across the counter's wrap.
        while (now - start < target) {
            now = platform.Ticks();
            if (AnyKeyDown(session, keys)) {
                return WaitEnd::KeyDown;
            }
            platform.Sleep(1);
        }
    }
    LetWindowEventsThrough(session);
    WritePreferencesIfChanged(session);
    return WaitEnd::Elapsed;
}

void WaitForRelease(Session& session, int virtualKey) {
    while (KeyDown(session, virtualKey)) {
        WaitMs(session, 1);
    }
}

void WaitForLaneRelease(Session& session, int lane) {
    while (LaneKeyDown(session, lane)) {
        WaitMs(session, 1);
    }
}

void WaitForLaneKeysUp(Session& session) {
    for (int lane = 0; lane < LaneCount; ++lane) {
        WaitForLaneRelease(session, lane);
    }
}
