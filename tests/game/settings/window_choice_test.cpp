#include "game/settings/window_choice.h"

#include <climits>

#include <gtest/gtest.h>

TEST(WindowChoice, FirstStartFitsSixtyPercentOfTheDisplayHeight) {
    const struct {
        int height;
        int scale;
    } cases[] = {
        {600, 1},
        {768, 1},
        {1080, 2},
        {1440, 2},
        {2160, 4},
        {4320, 8},
        // Unknown, tiny, negative and absurd displays still give a usable scale.
        {0, 1},
        {-1080, 1},
        {319, 1},
        {INT_MAX, MaxWindowScale},
        // The bounds of k = 2: 640 <= 0.6 h from h = 1067 on.
        {1066, 1},
        {1067, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstWindowScale({1920, c.height}), c.scale) << "height " << c.height;
    }
}

TEST(WindowChoice, KeysStepWithinTheDisplayAndToggleFullscreen) {
    using enum WindowKey;
    const DisplaySize hd{1920, 1080};
    const Presentation one{1, WindowMode::Windowed};
    const Presentation two{2, WindowMode::Windowed};
    const Presentation three{3, WindowMode::Windowed};
    const Presentation full{2, WindowMode::Fullscreen};
    const struct {
        Presentation before;
        WindowKey key;
        Presentation after;
    } cases[] = {
        {two, Smaller, one},
        {one, Smaller, one},
        {two, Larger, three},
        {three, Larger, three},  // 4 x 320 does not fit 1080 lines
        {two, ToggleFullscreen, full},
        {full, ToggleFullscreen, two},  // back to the scale it left
        {full, Smaller, full},          // fullscreen already fits the display
        {full, Larger, full},
        // A scale kept from a larger display is not made larger, but can be made smaller.
        {{5, WindowMode::Windowed}, Larger, {5, WindowMode::Windowed}},
        {{5, WindowMode::Windowed}, Smaller, {4, WindowMode::Windowed}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplyWindowKey(c.before, c.key, hd), c.after)
            << c.before.scale << " key " << static_cast<int>(c.key);
    }
}
