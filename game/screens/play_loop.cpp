#include "game/screens/play_loop.h"

#include "game/play/judgement.h"
#include "game/play/play_timing.h"
#include "game/play/song_clock.h"
#include "game/screens/key_polls.h"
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
    FailIfGaugeEmpty(session.play, session.playMode);
    DrawPlayFrame(session);
    // The window's events are let through once per frame. The loop does not wait here: it
    // sleeps in the turns between frames, so a frame costs no more than its drawing and no
    // millisecond goes unpolled.
    LetWindowEventsThrough(session);
    return true;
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

PlayEnd RunPlayLoop(Session& session) {
    PlayClock& clock = session.play.clock;
    while (clock.position < session.chart.positionCount && clock.endReason == EndReason::Running) {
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
