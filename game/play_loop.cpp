#include "game/play_loop.h"

#include "game/judgement.h"
#include "game/play_timing.h"
#include "game/playfield.h"
#include "game/screen_helpers.h"
#include "stage/chart_time.h"

namespace {

void ClickOnBeat(Game& game, BeatClicks clicks) {
    if (clicks == BeatClicks::On && game.play.clock.position % stage::PositionsPerBeat == 0) {
        game.platform.PlayClick();
    }
}

// Moves to the next position when its time has come. At most one position per turn: a loop
// that fell behind catches up one position and one frame per turn, on the same schedule.
bool StepIfDue(Game& game, Tick now, BeatClicks clicks) {
    PlayClock& clock = game.play.clock;
    if (TicksSince(now, clock.stepStart) < clock.stepLength) {
        return false;
    }
    AdvancePosition(clock);
    ClickOnBeat(game, clicks);
    ApplyDueBpmChange(clock, game.chart.bpmChangePos, game.chart.bpmChangeBpm);
    FailIfGaugeEmpty(game.play, game.playMode);
    DrawPlayFrame(game);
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
    const TurnJudgements judged = JudgeTurn(game.play, game.playMode, now);
    // In the order the turn judged them: the press, then the miss.
    for (const auto& note : {judged.press, judged.miss}) {
        if (note) {
            game.playObserver->NoteJudged(game.play, *note);
        }
    }
}

PlayEnd RunPlayLoop(Game& game, BeatClicks clicks) {
    PlayClock& clock = game.play.clock;
    if (clock.position < game.chart.positionCount) {
        ClickOnBeat(game, clicks);  // the beat the play begins on
    }
    while (clock.position < game.chart.positionCount && clock.endReason == EndReason::Running) {
        game.playObserver->TurnStarted(game.play);
        const Tick now = game.platform.Ticks();
        const bool stepped = StepIfDue(game, now, clicks);
        PollLaneKeys(game);
        JudgeTurn(game);
        if (KeyDown(game, Vk::Escape) && clock.endReason == EndReason::Running) {
            clock.endReason = EndReason::Quit;
        }
        if (clock.endReason == EndReason::Running && RetryKeyDown(game)) {
            clock.endReason = EndReason::Retry;
        }
        // Between frames the loop sleeps until the next tick instead of spinning: every
        // millisecond is still polled and judged, at a few percent of one core.
        if (!stepped && game.platform.Ticks() == now) {
            game.platform.Sleep(1);
        }
    }
    const PlayEnd end = clock.endReason == EndReason::Failed  ? PlayEnd::Failed
                        : clock.endReason == EndReason::Quit  ? PlayEnd::Quit
                        : clock.endReason == EndReason::Retry ? PlayEnd::Retry
                                                              : PlayEnd::Finished;
    game.playObserver->PlayEnded(game.play, end);
    return end;
}
