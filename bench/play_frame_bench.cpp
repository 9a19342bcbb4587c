// The play's frame (DrawPlayFrame) on a full track: a note at each of the 20 positions drawn,
// the five lane marks (one lit), the judgement text, score, combo, BPM and the gauge. Target: a
// median of at most 500 µs per frame.
#include <benchmark/benchmark.h>

#include "game/gfx/sprites.h"
#include "game/platform/sim/sim_platform.h"
#include "game/play/play_timing.h"
#include "game/screens/playfield.h"
#include "game/session.h"

namespace {

// Presenting is the screen's business, not the frame's: the simulated platform's copy of
// every presented image is left out.
class FramePlatform : public SimPlatform {
  public:
    explicit FramePlatform(SimOptions options) : SimPlatform(options) {}
    void PresentWindow() override {}
};

void BM_DrawPlayfield(benchmark::State& state) {
    SimOptions options;
    options.maxFrames = 0;
    FramePlatform platform(options);
    Session session(platform);
    DrawBuiltInSprites(platform, session.surfaces);
    session.surfaces.spriteSheet = session.surfaces.builtInSheets[0];
    PlayState& play = session.play;
    ApplyBpm(play.clock, 150);
    play.clock.position = 100;
    for (int p = 100 + TrackNear; p <= 100 + TrackFar; ++p) {
        play.lanes.cells[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(1 + p % 5);
    }
    play.tally.shownScore = 123456;
    play.tally.combo = 321;
    play.tally.gauge = 77;
    play.flash.flashJudgement = Judgement::Great;
    play.flash.flashLane = 2;
    platform.HoldKey('C', 0);
    for (auto _ : state) {
        play.flash.flashTick = platform.Ticks();
        DrawPlayFrame(session);
        platform.ClearTexts();
    }
}
BENCHMARK(BM_DrawPlayfield)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
