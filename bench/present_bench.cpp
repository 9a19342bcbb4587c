// Showing a frame in the window: the whole-number scaling alone at k = 1 and k = 4, and a whole
// present of the real platform (scaling, then the window surface to the display) at both scales.
// The real present needs a display: run it under Xvfb (scripts/with-xvfb); without one it is
// skipped. Target: a 4 x present at most 2 ms. Then a window key with the frame after it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/platform/common/window_scale.h"
#include "game/platform/real/real_platform.h"

namespace {

Surface BusyPicture() {
    Surface picture(WindowSize, WindowSize);
    for (int y = 0; y < WindowSize; ++y) {
        for (int x = 0; x < WindowSize; ++x) {
            picture.At(x, y) = MakeRgb(x, y, x ^ y);
        }
    }
    return picture;
}

void BM_ScaleOnly(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const Surface picture = BusyPicture();
    const int side = WindowSize * scale;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(side) * side);
    for (auto _ : state) {
        ScaleInto(picture, {scale, 0, 0}, {target.data(), side, side, side});
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_ScaleOnly)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

RealPlatform* OpenedPlatform(benchmark::State& state) {
    static auto opened = RealPlatform::Open();
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return nullptr;
    }
    return opened.value().get();
}

void BM_RealPresent(benchmark::State& state) {
    RealPlatform* platform = OpenedPlatform(state);
    if (platform == nullptr) {
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    platform->SetPresentation({scale, WindowMode::Windowed});
    if (platform->CurrentPresentation().scale != scale) {
        state.SkipWithError("the display is too small for this scale");
        return;
    }
    platform->WindowImage() = BusyPicture();
    for (auto _ : state) {
        platform->PresentWindow();
    }
}
BENCHMARK(BM_RealPresent)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A window key in a play: fullscreen and back, or one scale step, each with the frame that
// follows it, as the play loop's turn does. Target: far below a frame (125 ms at 120 BPM).
void BM_RealToggle(benchmark::State& state, WindowMode toMode) {
    RealPlatform* platform = OpenedPlatform(state);
    if (platform == nullptr) {
        return;
    }
    const Presentation from{1, WindowMode::Windowed};
    const Presentation to{2, toMode};
    platform->SetPresentation(to);
    if (!(platform->CurrentPresentation() == to)) {
        state.SkipWithError("the display is too small for scale 2");
        return;
    }
    platform->SetPresentation(from);
    platform->WindowImage() = BusyPicture();
    bool there = false;
    for (auto _ : state) {
        there = !there;
        platform->SetPresentation(there ? to : from);
        platform->PresentWindow();
    }
    platform->SetPresentation(from);
}
BENCHMARK_CAPTURE(BM_RealToggle, fullscreen, WindowMode::Fullscreen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RealToggle, scale_step, WindowMode::Windowed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
