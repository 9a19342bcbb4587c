#include "game/screens/play_loop.h"

#include "game/play/judgement.h"
#include "game/play/play_timing.h"
#include "game/play/scroll_speed.h"
#include "game/play/song_clock.h"
#include "game/screens/key_polls.h"
#include "game/screens/play_pause.h"
#include "game/screens/playfield.h"
#include "game/screens/replay_watch.h"
#include "game/screens/waits.h"

namespace {

// Moves to the next position when its time has come. At most one position per turn: a loop
// that fell behind catches up one position and one frame per turn, on the same schedule.
bool StepIfDue(Session& session, Tick now) {
    PlayClock& clock = session.play.clock;
    if (TicksSince(now, clock.stepStart) < clock.stepLength) {
        return false;
    }
    AdvancePosition(clock);
    ApplyDueBpmChange(clock, session.chart.bpmChanges);
    // A practice loop's gauge never fails it.
    if (!session.practice) {
        FailIfGaugeEmpty(session.play, session.playMode);
    }
    DrawPlayFrame(session);
    // The window's events are let through once per frame. The loop does not wait here: it
    // sleeps in the turns between frames, so a frame costs no more than its drawing and no
    // millisecond goes unpolled.
    LetWindowEventsThrough(session);
    return true;
}

struct PlayKeyLatch {
    bool pause = false;
    bool shorter = false;
    bool longer = false;
};

PlayKeyLatch ReadPlayKeys(Session& session) {
    return {.pause = KeyDown(session, PauseKey),
            .shorter = KeyDown(session, ScrollShorterKey),
            .longer = KeyDown(session, ScrollLongerKey)};
}

// A new press of 1 or 2 changes the scroll time from the next frame on; the choice is kept in
// the preferences, written at the next wait (never in the middle of a play).
void ActOnScrollKeys(Session& session, const PlayKeyLatch& before, const PlayKeyLatch& now) {
    const bool shorter = now.shorter && !before.shorter;
    const bool longer = now.longer && !before.longer;
    if (shorter == longer) {
        return;
    }
    int& scrollMs = session.preferences.values.scrollMs;
    const std::int32_t measureMs = stage::PositionsPerMeasure * session.play.clock.stepLength;
    scrollMs = StepScroll(scrollMs, shorter ? ScrollStep::Shorter : ScrollStep::Longer, measureMs);
    session.preferences.unsaved = true;
}

}  // namespace

void PollLaneKeys(Session& session, Tick turnTick) {
    // Kept at the turn's tick, as a replay asks its keys at it: the play costs no extra reading
    // of the clock, and the replay sees each key at the turn the play did.
    const LaneKeys first = PlayedLaneKeys(session, turnTick);
    LogLaneKeys(session.play.log, first, MsOfPlayAt(session, turnTick));
    const LaneKeys again = PlayedLaneKeys(session, turnTick);
    PollLaneKeys(session.play, session.playMode, first, again);
}

void JudgeTurn(Session& session) {
    // The clock is read only when there is a press to judge.
    const Tick now = session.play.input.pressedLane > 0
                         ? SongTick(session.play.song, session.platform.Ticks())
                         : 0;
    const TurnJudgements judged = JudgeTurn(session.play, session.playMode, now);
    // In the order the turn judged them: the press, then the miss.
    for (const auto& note : {judged.press, judged.miss}) {
        if (note) {
            LogJudgement(session.play.log, note->position, note->judgement);
            session.playObserver->NoteJudged(session.play, *note);
        }
    }
}

PlayEnd RunPlayLoop(Session& session, const PlayLoopPlan& plan) {
    PlayClock& clock = session.play.clock;
    const PlayLoopStart start{.first = clock, .musicStartMs = plan.musicStartMs};
    // Each of the play's own keys acts once per press: a key held from before does nothing.
    PlayKeyLatch latch = ReadPlayKeys(session);
    while (clock.position < plan.endPosition && clock.endReason == EndReason::Running) {
        session.playObserver->TurnStarted(session.play);
        const Tick now = session.platform.Ticks();
        const bool stepped = StepIfDue(session, SongTick(session.play.song, now));
        PollLaneKeys(session, now);
        JudgeTurn(session);
        if (KeyDown(session, Vk::Escape) && clock.endReason == EndReason::Running) {
            clock.endReason = EndReason::Quit;
        }
        if (clock.endReason == EndReason::Running && RetryKeyDown(session)) {
            clock.endReason = EndReason::Retry;
        }
        const PlayKeyLatch keys = ReadPlayKeys(session);
        ActOnScrollKeys(session, latch, keys);
        if (clock.endReason == EndReason::Running && keys.pause && !latch.pause) {
            const PauseEnd paused = PausePlay(session, start);
            clock.endReason = paused == PauseEnd::Quit    ? EndReason::Quit
                              : paused == PauseEnd::Retry ? EndReason::Retry
                                                          : EndReason::Running;
            latch = ReadPlayKeys(session);
            continue;
        }
        latch = keys;
        // Between frames the loop sleeps until the next tick instead of spinning: every
        // millisecond is still polled and judged, at a few percent of one core.
        if (!stepped && session.platform.Ticks() == now) {
            session.platform.Sleep(1);
        }
    }
    const PlayEnd end = clock.endReason == EndReason::Failed  ? PlayEnd::Failed
                        : clock.endReason == EndReason::Quit  ? PlayEnd::Quit
                        : clock.endReason == EndReason::Retry ? PlayEnd::Retry
                                                              : PlayEnd::Finished;
    session.playObserver->PlayEnded(session.play, end);
    return end;
}

PlayEnd RunPlayLoop(Session& session) {
    return RunPlayLoop(session, PlayLoopPlan{.endPosition = session.chart.positionCount});
}
