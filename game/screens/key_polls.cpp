/*
 * Answers key questions from the platform's key state. Plain keys are asked by virtual-key code,
 * and lane keys through the characters of the session's key string.
 */
#include "game/screens/key_polls.h"

#include <algorithm>
#include <string>

#include "game/session.h"

bool AnyKeyDown(Session& session, std::span<const int> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](int key) { return KeyDown(session, key); });
}

bool RetryKeyDown(Session& session) {
    return AnyKeyDown(session, RetryKeys);
}

std::uint16_t LaneKeyState(Session& session, int lane) {
    const std::string& keys = session.keyConfig.keyString;
    // The key string's byte for the lane is read unsigned and used as the virtual-key code. A
    // negative lane, or one past the string's end, is always up.
    if (lane < 0 || static_cast<std::size_t>(lane) >= keys.size()) {
        return 0;
    }
    return session.platform.KeyState(
        static_cast<unsigned char>(keys[static_cast<std::size_t>(lane)]));
}

bool KeyDown(Session& session, int virtualKey) {
    return session.platform.KeyState(virtualKey) != 0;
}

bool LaneKeyDown(Session& session, int lane) {
    return LaneKeyState(session, lane) != 0;
}

LaneKeys QueryLaneKeys(Session& session) {
    LaneKeys keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = LaneKeyDown(session, static_cast<int>(i));
    }
    return keys;
}
