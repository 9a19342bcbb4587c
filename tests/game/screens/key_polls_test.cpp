/*
 * Checks that LaneKeyState reports a lane as down exactly when the key at that lane's index in the
 * session's key string is held on the simulated platform. Lanes past the string's end, or below
 * zero, read as up.
 */
#include "game/screens/key_polls.h"

#include <gtest/gtest.h>

#include "tests/game/platform_fixture.h"

namespace {

TEST(PlatformLaneKeys, LaneKeysFollowTheKeyString) {
    PlatformGame g;
    g.session.keyConfig = {" %&('", 2};
    const std::uint32_t now = g.platform.Now();
    g.platform.PressKey(Vk::Down, now, now + 10);
    g.platform.PressKey(Vk::Space, now, now + 10);
    EXPECT_NE(LaneKeyState(g.session, 0), 0);
    EXPECT_EQ(LaneKeyState(g.session, 1), 0);
    EXPECT_EQ(LaneKeyState(g.session, 2), 0);
    EXPECT_NE(LaneKeyState(g.session, 3), 0);  // lane 3 of the arrow set is Down
    EXPECT_EQ(LaneKeyState(g.session, 4), 0);
    EXPECT_EQ(LaneKeyState(g.session, 5), 0) << "beyond the key string";
}

TEST(PlatformLaneKeys, AShortKeyStringLeavesTheMissingLanesUp) {
    PlatformGame g;
    g.session.keyConfig.keyString = "ZX";
    g.platform.HoldKey('Z', 0);
    EXPECT_NE(LaneKeyState(g.session, 0), 0);
    EXPECT_EQ(LaneKeyState(g.session, 2), 0);
    // A negative lane reads as up instead of indexing before the start of the string.
    EXPECT_EQ(LaneKeyState(g.session, -1), 0);
}

}  // namespace
