#include "game/play_loop.h"

#include "game/judgement.h"
#include "game/play_timing.h"
#include "game/playfield.h"
#include "game/result_screen.h"
#include "game/screen_helpers.h"

namespace {

LaneKeys QueryLaneKeys(Game& game) {
    LaneKeys keys{};
    for (int i = 0; i < LaneCount; ++i) {
        keys[static_cast<std::size_t>(i)] = LaneKeyDown(game, i);
    }
    return keys;
}

// Moves to the next position when its time has come. At most one position per turn: a loop
// that fell behind catches up one position and one frame per turn, on the same schedule.
bool StepIfDue(Game& game, Tick now) {
    PlayClock& clock = game.play.clock;
    if (TicksSince(now, clock.stepStart) < clock.stepLength) {
        return false;
    }
    AdvancePosition(clock);
    ApplyDueBpmChange(clock, game.chart.bpmChangePos, game.chart.bpmChangeBpm);
    DrawPlayfield(game);
    // The window's events are let through once per frame. The loop does not wait here: it
    // sleeps in the turns between frames, so a frame costs no more than its drawing and no
    // millisecond goes unpolled.
    WaitMs(game, 0);
    return true;
}

}  // namespace

void PollLaneKeys(Game& game) {
    const LaneKeys first = QueryLaneKeys(game);
    const LaneKeys again = QueryLaneKeys(game);
    PollLaneKeys(game.play, game.playMode, first, again);
}

void JudgeTurn(Game& game) {
    // The clock is read only when there is a press to judge.
    const Tick now = game.play.input.pressedLane > 0 ? game.platform.Ticks() : 0;
    JudgeTurn(game.play, game.playMode, now);
}

void RunPlayLoop(Game& game) {
    PlayClock& clock = game.play.clock;
    while (clock.position < game.chart.positionCount && clock.endReason == EndReason::Running) {
        const Tick now = game.platform.Ticks();
        const bool stepped = StepIfDue(game, now);
        PollLaneKeys(game);
        JudgeTurn(game);
        if (KeyDown(game, Vk::Escape) && clock.endReason == EndReason::Running) {
            clock.endReason = EndReason::Quit;
        }
        // Between frames the loop sleeps until the next tick instead of spinning: every
        // millisecond is still polled and judged, at a few percent of one core.
        if (!stepped && game.platform.Ticks() == now) {
            game.platform.Sleep(1);
        }
    }

    if (clock.endReason == EndReason::Running) {
        // An MP3 plays on through the result and music select screens.
        ShowResult(game);
        return;
    }
    game.platform.SetMidiMusic("");
    game.platform.Mp3Stop();
    WaitMs(game, 1000);
    if (clock.endReason == EndReason::Failed) {
        ShowFailed(game);
    }
}
