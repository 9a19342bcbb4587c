// The window's whole-number scale: the scale and place of the picture on a display, the copy that
// makes each game pixel a block, and what the simulated platform keeps of presentations and
// window keys.
#include <gtest/gtest.h>

#include <vector>

#include "game/platform/common/window_scale.h"
#include "game/platform/sim/sim_platform.h"

namespace {

// A picture where every pixel differs from its neighbours, so a block that took the wrong source
// pixel shows.
Surface Distinct(int width, int height) {
    // Each channel grows with x, y or x + y at its own step, so every two neighbouring pixels of
    // these small pictures differ.
    Surface picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = MakeRgb(x * 7 + 1, y * 11 + 2, (x + y) * 13 + 3);
        }
    }
    return picture;
}

// Every target pixel is filled with this marker before scaling; any pixel outside the picture's
// blocks must still hold it afterwards.
constexpr std::uint32_t Untouched = 0xAB12CD;

}  // namespace

// The cases fit a 320 by 320 picture. For 1920 by 1080, scale 3 gives 960, which fits, while 4
// gives 1280, which does not; the picture then starts at (1920 - 960) / 2 = 480 and (1080 - 960) /
// 2 = 60. The scale never drops below 1, so a small display gets negative offsets: for 200 by 100
// they are -60 and -110. Halves truncate toward zero: for 639 the offset is 159, and for -5 it is
// -162.
TEST(WindowScaleTest, FullscreenTakesTheLargestScaleAndCentres) {
    struct Case {
        int width, height;
        PictureLayout layout;
    };
    const std::vector<Case> cases = {
        {1920, 1080, {3, 480, 60}},  {1366, 768, {2, 363, 64}},  {800, 600, {1, 240, 140}},
        {3840, 2160, {6, 960, 120}}, {320, 320, {1, 0, 0}},      {639, 639, {1, 159, 159}},
        {640, 640, {2, 0, 0}},       {200, 100, {1, -60, -110}}, {0, 0, {1, -160, -160}},
        {-5, 1080, {1, -162, 380}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredLayout(c.width, c.height), c.layout) << c.width << " x " << c.height;
        EXPECT_GE(LargestFittingScale(c.width, c.height), 1);
    }
}

// The target is 3 columns and 2 rows larger than the scaled picture, and the picture is placed at
// (2, 1), so a margin on every side must stay untouched. At scale 3, target pixel (5, 1) maps back
// to sx 3, sy 0, which is source pixel (1, 0).
TEST(WindowScaleTest, EachPixelBecomesAnExactBlock) {
    const Surface picture = Distinct(5, 4);
    for (int scale = 1; scale <= 4; ++scale) {
        const int width = 5 * scale + 3;
        const int height = 4 * scale + 2;
        std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height, Untouched);
        ScaleInto(picture, {scale, 2, 1}, {target.data(), width, height, width});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int sx = x - 2;
                const int sy = y - 1;
                const bool inside = sx >= 0 && sy >= 0 && sx < 5 * scale && sy < 4 * scale;
                const std::uint32_t want = inside ? picture.At(sx / scale, sy / scale) : Untouched;
                ASSERT_EQ(target[static_cast<std::size_t>(y) * width + x], want)
                    << "scale " << scale << " at " << x << ", " << y;
            }
        }
    }
}

// The layouts run off each edge, lie wholly outside the target, or use offsets near the int limits
// and a scale whose 4 * scale span would overflow int. The expectations are worked out in 64 bits,
// so the check itself never overflows.
TEST(WindowScaleTest, PartsOutsideTheTargetAreLeftOut) {
    const Surface picture = Distinct(4, 4);
    // A pitch wider than the target: the pixels beyond its width must stay as they are.
    const int width = 6;
    const int height = 5;
    const int pitch = 8;
    for (const PictureLayout layout :
         {PictureLayout{3, -5, -4}, PictureLayout{2, 3, 2}, PictureLayout{1, -4, 0},
          PictureLayout{2, 100, 0}, PictureLayout{5, -2'000'000'000, -2'000'000'000},
          PictureLayout{1'000'000, -1'999'999'999, 2}}) {
        std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch) * height, Untouched);
        ScaleInto(picture, layout, {target.data(), width, height, pitch});
        const std::int64_t side = std::int64_t{4} * layout.scale;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < pitch; ++x) {
                const std::int64_t sx = x - std::int64_t{layout.x};
                const std::int64_t sy = y - std::int64_t{layout.y};
                const bool inside = x < width && sx >= 0 && sy >= 0 && sx < side && sy < side;
                const std::uint32_t want = inside ? picture.At(static_cast<int>(sx / layout.scale),
                                                               static_cast<int>(sy / layout.scale))
                                                  : Untouched;
                ASSERT_EQ(target[static_cast<std::size_t>(y) * pitch + x], want)
                    << layout.scale << " at " << layout.x << ", " << layout.y;
            }
        }
    }
}

// The mode is kept as asked. The scale is raised to at least 1 and lowered to the largest that
// fits: 4 windowed on 1080 rows becomes 3. An unknown 0 by 0 display caps it at
// MaxUnknownDisplayScale, and a display too small for any scale still gets 1.
TEST(WindowScaleTest, UsablePresentationKeepsTheWindowOnTheDisplay) {
    struct Case {
        Presentation wanted;
        DisplaySize display;
        Presentation usable;
    };
    const std::vector<Case> cases = {
        {{2, WindowMode::Windowed}, {1920, 1080}, {2, WindowMode::Windowed}},
        {{0, WindowMode::Windowed}, {1920, 1080}, {1, WindowMode::Windowed}},
        {{-7, WindowMode::Fullscreen}, {1920, 1080}, {1, WindowMode::Fullscreen}},
        {{4, WindowMode::Windowed}, {1920, 1080}, {3, WindowMode::Windowed}},
        {{2'000'000'000, WindowMode::Windowed},
         {0, 0},
         {MaxUnknownDisplayScale, WindowMode::Windowed}},
        {{2, WindowMode::Windowed}, {200, 100}, {1, WindowMode::Windowed}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsablePresentation(c.wanted, c.display), c.usable) << c.wanted.scale;
    }
}

// Presentations records every request exactly as asked, while the current presentation is cut to
// what the display allows. The last request, 3 windowed on 768 rows, becomes 2 because 3 * 320 =
// 960 rows do not fit. Changing presentations presents no frame.
TEST(SimWindowTest, RecordsPresentationsAndKeepsWhatTheDisplayAllows) {
    SimPlatform platform;
    EXPECT_EQ(platform.DisplayBounds().width, 1920);
    EXPECT_EQ(platform.DisplayBounds().height, 1080);
    EXPECT_EQ(platform.CurrentPresentation(), Presentation{});
    platform.SetPresentation({2, WindowMode::Windowed});
    platform.SetPresentation({9, WindowMode::Fullscreen});
    platform.SetDisplaySize({1366, 768});
    platform.SetPresentation({3, WindowMode::Windowed});
    const std::vector<Presentation> asked = {
        {2, WindowMode::Windowed}, {9, WindowMode::Fullscreen}, {3, WindowMode::Windowed}};
    EXPECT_EQ(platform.Presentations(), asked);
    EXPECT_EQ(platform.CurrentPresentation(), (Presentation{2, WindowMode::Windowed}));
    EXPECT_EQ(platform.FrameCount(), 0u);
}

// A pressed key waits until the clock reaches its tick, whatever order the keys were pressed in; a
// queued key is available at once. Each take drains what is due, so a second take finds nothing
// until Sleep moves the clock past the next tick.
TEST(SimWindowTest, WindowKeysComeOutAtTheirTickOldestFirst) {
    SimPlatform platform;
    const std::uint32_t start = platform.Now();
    platform.PressWindowKey(WindowKey::Larger, start + 10);
    platform.PressWindowKey(WindowKey::ToggleFullscreen, start + 5);
    platform.QueueWindowKey(WindowKey::Smaller);
    EXPECT_EQ(platform.TakeWindowKeys(), std::vector<WindowKey>{WindowKey::Smaller});
    EXPECT_TRUE(platform.TakeWindowKeys().empty());
    platform.Sleep(5);
    EXPECT_EQ(platform.TakeWindowKeys(), std::vector<WindowKey>{WindowKey::ToggleFullscreen});
    platform.Sleep(20);
    EXPECT_EQ(platform.TakeWindowKeys(), std::vector<WindowKey>{WindowKey::Larger});
    EXPECT_TRUE(platform.TakeWindowKeys().empty());
}
