/*
 * Tests WaitMs, LetWindowEventsThrough and WaitForLaneRelease on a simulated platform that counts
 * its event pumps and its sleeps. In the checked cases a wait pumps the window's events once. It
 * sleeps until the asked time has passed on the 32-bit tick counter, even across the counter's
 * wrap. The checks also cover saving the unsaved preferences, showing the drawn image, and
 * throwing WindowClosed on a close request.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/screens/canvas.h"
#include "game/screens/waits.h"
#include "game/settings/preferences.h"
#include "tests/game/platform_fixture.h"

namespace {

TEST(PlatformWaitMs, OneMillisecondEndsOnlyAfterTheCounterMovedAndPumpsOnce) {
    PlatformGame g;
    const std::uint32_t start = g.platform.Now();
    // A one-millisecond wait must see the counter move by at least one tick and must sleep at
    // least once.
    WaitMs(g.session, 1);
    EXPECT_GE(g.platform.Now() - start, 1u);
    EXPECT_EQ(g.platform.PumpCount(), 1u);
    EXPECT_GE(g.platform.SleepCount(), 1u);
}

TEST(PlatformWaitMs, LastsTheAskedTimePlusOneSleep) {
    for (std::int32_t ms : {1, 2, 100, 1000}) {
        PlatformGame g;
        const std::uint32_t start = g.platform.Now();
        WaitMs(g.session, ms);
        const std::uint32_t elapsed = g.platform.Now() - start;
        EXPECT_GE(elapsed, static_cast<std::uint32_t>(ms)) << ms;
        // The upper bound allows the overrun of one last sleep. For example, a 100 ms wait may
        // take from 100 to 102 ticks.
        EXPECT_LE(elapsed, static_cast<std::uint32_t>(ms) + 2) << ms;
        // The number of pumps does not grow with the wait's length.
        EXPECT_EQ(g.platform.PumpCount(), 1u) << ms;
    }
}

TEST(PlatformWaitMs, AcrossTheCounterWrapEndsOnTime) {
    TempFolder folder;
    SimOptions options = OptionsFor(folder);
    // The counter starts 40 ticks before it overflows, so the 100 ms wait crosses the wrap. The
    // unsigned subtraction below still gives the true elapsed time.
    options.startTick = 0xFFFFFFFFu - 40;
    SimPlatform platform(options);
    Session session{platform, folder.Text()};
    WaitMs(session, 100);
    const std::uint32_t elapsed = platform.Now() - options.startTick;
    // 0xFFFFFFFF - 40 + 100 wraps to 59, so the wait is expected to end at about 59 to 61.
    EXPECT_LT(platform.Now(), 1000u) << "the counter wrapped";
    EXPECT_GE(elapsed, 100u);
    EXPECT_LE(elapsed, 102u);
}

TEST(PlatformWaitMs, ZeroOrLessOnlyPumps) {
    // A zero or negative length neither sleeps nor moves the clock, but it still pumps once.
    for (std::int32_t ms : {0, -5}) {
        PlatformGame g;
        const std::uint32_t start = g.platform.Now();
        WaitMs(g.session, ms);
        EXPECT_EQ(g.platform.Now(), start) << ms;
        EXPECT_EQ(g.platform.SleepCount(), 0u) << ms;
        EXPECT_EQ(g.platform.PumpCount(), 1u) << ms;
    }
}

// The play loop and the calibration let the window's events through once per frame: a window key
// acts at once, but the file is left for the next wait, whose length then makes no difference.
TEST(PlatformWaitMs, LettingTheEventsThroughLeavesThePreferencesToTheNextWait) {
    for (std::int32_t ms : {0, 1, 100}) {
        PlatformGame g;
        // The preferences file sits in a config folder that does not exist yet. The file's absence
        // therefore shows that nothing has been written.
        const std::filesystem::path file = g.folder.path / "config" / "preferences.ini";
        g.session.preferences.path = file.string();
        const std::uint32_t start = g.platform.Now();
        // The window key falls due at the current tick, so the single pump in
        // LetWindowEventsThrough sees it.
        g.platform.PressWindowKey(WindowKey::Larger, start);
        LetWindowEventsThrough(g.session);
        EXPECT_EQ(g.platform.Now(), start) << ms;
        EXPECT_EQ(g.platform.SleepCount(), 0u) << ms;
        EXPECT_EQ(g.platform.PumpCount(), 1u) << ms;
        // One presentation is recorded: the window changed during the pump, before any wait.
        EXPECT_EQ(g.platform.Presentations().size(), 1u) << "the window changed at once";
        EXPECT_TRUE(g.session.preferences.unsaved) << ms;
        EXPECT_FALSE(std::filesystem::exists(file)) << ms;

        WaitMs(g.session, ms);
        EXPECT_FALSE(g.session.preferences.unsaved) << ms;
        // The written scale must match the last presentation shown, so the save stores what the
        // window now uses.
        EXPECT_EQ(LoadPreferences(file.string()).values.scale,
                  g.platform.Presentations().back().scale)
            << ms;
    }
}

TEST(PlatformWaitMs, ACloseRequestUnwindsFromTheWait) {
    PlatformGame g;
    // The close is due at +50. The 10 ms wait ends before it, and the 100 ms wait reaches it and
    // must throw.
    g.platform.RequestCloseAt(g.platform.Now() + 50);
    WaitMs(g.session, 10);
    EXPECT_THROW(WaitMs(g.session, 100), WindowClosed);
}

TEST(PlatformWaitMs, ThePumpShowsTheDrawnImage) {
    PlatformGame g;
    FillBox(g.session, 0, 0, 9, 9, Yellow);
    WaitMs(g.session, 1);
    ASSERT_FALSE(g.platform.Frames().empty());
    EXPECT_EQ(g.platform.Frames().back().image.At(9, 9), Yellow);
    EXPECT_EQ(g.platform.Frames().back().cause, FrameCause::Pump);
    // An unchanged image is not recorded again.
    const std::size_t frames = g.platform.FrameCount();
    WaitMs(g.session, 1);
    EXPECT_EQ(g.platform.FrameCount(), frames);
}

TEST(PlatformLaneKeys, WaitForReleaseWaitsOutAHeldKey) {
    PlatformGame g;
    const std::uint32_t now = g.platform.Now();
    // X is held for 250 ms. The wait for lane 1 is expected to last until X is released, and at
    // most 3 ticks past the release.
    g.platform.PressKey('X', now, now + 250);
    WaitForLaneRelease(g.session, 1);
    EXPECT_GE(g.platform.Now(), now + 250);
    EXPECT_LE(g.platform.Now(), now + 253);
}

}  // namespace
