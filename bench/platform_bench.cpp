// A frame's texts, as the music select screen prints them every turn, through the glyph cache
// and without it; and the blits of one play frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/gfx/sprites.h"
#include "game/platform/common/text_renderer.h"
#include "game/platform/sim/sim_platform.h"
#include "game/session.h"

namespace {

// One text of the frame: where it is drawn, its size, weight and colour, and its UTF-8 text.
struct Line {
    int x, y;
    TextStyle style;
    std::string text;
};

// Built once on the first call and shared by both text benchmarks, so the cached and uncached runs
// draw the same 13 lines.
const std::vector<Line>& FrameTexts() {
    static const std::vector<Line> lines = {
        {50, 16, {18, FontWeight::Normal, Cyan}, "MUSIC SELECT"},
        {30, 55, {14, FontWeight::Normal, Green}, "[テクノ / Techno]"},
        {225, 55, {14, FontWeight::Normal, White}, " 12/ 40"},
        {30, 80, {16, FontWeight::Bold, Yellow}, "夜明けのステージ"},
        {30, 105, {12, FontWeight::Bold, Yellow}, "～サブタイトル～ Extended Mix"},
        {30, 135, {14, FontWeight::Normal, White}, "LEVEL :★★★★★★★"},
        {30, 160, {14, FontWeight::Normal, White}, "ARTIST:作曲者 feat. Someone"},
        {30, 185, {14, FontWeight::Normal, White}, "BPM   :150"},
        {40, 224, {12, FontWeight::Normal, White}, " [Z]  Key   - DECIDE"},
        {40, 242, {12, FontWeight::Normal, White}, " [X] & [C]  - SELECT MUSIC"},
        {40, 260, {12, FontWeight::Normal, White}, " [V]  Key   - CHANGE MODE"},
        {40, 278, {12, FontWeight::Normal, White}, " [B]  Key   - KEY CONFIG"},
        {40, 296, {12, FontWeight::Normal, White}, "Enter Key   - CHANGE FOLDER"},
    };
    return lines;
}

// On failure the benchmark is marked skipped with the renderer's error and null is returned;
// callers must return at once without entering or continuing their loop.
std::unique_ptr<TextRenderer> OpenRenderer(benchmark::State& state) {
    auto renderer = TextRenderer::Open();
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return nullptr;
    }
    return std::move(renderer.value());
}

// Every frame after the first: all glyphs come from the cache.
void BM_FrameTextsCached(benchmark::State& state) {
    auto renderer = OpenRenderer(state);
    if (!renderer) {
        return;
    }
    Surface window(WindowSize, WindowSize);
    // This untimed pass fills the glyph cache, so every timed pass below draws only cached glyphs.
    for (const Line& line : FrameTexts()) {
        renderer->DrawText(window, line.x, line.y, line.style, line.text);
    }
    for (auto _ : state) {
        for (const Line& line : FrameTexts()) {
            renderer->DrawText(window, line.x, line.y, line.style, line.text);
        }
        // Keeps the drawn pixels observable so the drawing is not dropped as unused.
        benchmark::DoNotOptimize(window.pixels.data());
    }
}
BENCHMARK(BM_FrameTextsCached)->Unit(benchmark::kMicrosecond);

// The same frame with an empty cache each time (fonts already open): what the cache saves.
void BM_FrameTextsUncached(benchmark::State& state) {
    Surface window(WindowSize, WindowSize);
    for (auto _ : state) {
        // Opening the renderer and each line's font happens outside the timing; drawing "M" in
        // every line's style opens that size's font without caching the line's other glyphs.
        state.PauseTiming();
        auto renderer = OpenRenderer(state);
        if (!renderer) {
            return;
        }
        for (const Line& line : FrameTexts()) {
            renderer->DrawText(window, 0, 0, line.style, "M");  // opens each size's font
        }
        state.ResumeTiming();
        for (const Line& line : FrameTexts()) {
            renderer->DrawText(window, line.x, line.y, line.style, line.text);
        }
        benchmark::DoNotOptimize(window.pixels.data());
        // A new renderer is opened every iteration and this one is freed untimed, so each timed
        // pass starts with an empty cache.
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameTextsUncached)->Unit(benchmark::kMicrosecond);

// One play frame's blits, all on the window: background, 20 notes, 5 lane marks, the top band.
void BM_PlayFrameBlits(benchmark::State& state) {
    SimPlatform platform;
    GameSurfaces s;
    DrawBuiltInSprites(platform, s);
    // Copies the 352 x 32 strip at the top of built-in sheet 0 into the sprite sheet, which the
    // note and lane-mark blits below read from.
    BlitCopy(s.builtInSheets[0], 0, 0, 352, 32, s.spriteSheet, 0, 0);
    Surface window(WindowSize, WindowSize);
    for (auto _ : state) {
        // Background rows 32 to 319 go first so the notes and lane marks land on top of them.
        BlitCopy(s.background, 0, 32, WindowSize, 288, window, 0, 32);
        // Note n sits at x 16 + 64 * (n % LaneCount), y 16 + 14 * n: note 0 at (16, 16), note 1 at
        // y 30.
        for (int note = 0; note < 20; ++note) {
            BlitSprite(s.spriteSheet, s.builtInMasks[0], 0, 0, 32, 32, window,
                       16 + 64 * (note % LaneCount), 16 + 14 * note);
        }
        for (int lane = 0; lane < LaneCount; ++lane) {
            BlitSprite(s.spriteSheet, s.builtInMasks[0], 32 * (1 + lane), 0, 32, 32, window,
                       16 + 64 * lane, 64);
        }
        // The top band is copied last, over rows 0 to 31, so it covers the parts of the first
        // notes that reach into it.
        BlitCopy(s.background, 0, 0, WindowSize, 32, window, 0, 0);
        benchmark::DoNotOptimize(window.pixels.data());
    }
}
BENCHMARK(BM_PlayFrameBlits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
