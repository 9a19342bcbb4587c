#include "game/screens/play_pause.h"

#include <string>

#include "game/play/play_timing.h"
#include "game/play/song_clock.h"
#include "game/screens/key_polls.h"
#include "game/screens/play_music.h"
#include "game/screens/playfield.h"
#include "game/screens/waits.h"

namespace {

constexpr int LeaveKeys[] = {Vk::Escape, Vk::F5, Vk::Backspace};

// Escape or a retry key ends the pause; anything else keeps it.
std::optional<PauseEnd> LeaveAsked(Session& session) {
    if (KeyDown(session, Vk::Escape)) {
        return PauseEnd::Quit;
    }
    if (RetryKeyDown(session)) {
        return PauseEnd::Retry;
    }
    return std::nullopt;
}

// Waits for the pause key, pressed anew, or a key that leaves.
std::optional<PauseEnd> WaitForResume(Session& session) {
    DrawPlayFrame(session);
    DrawPlayOverlay(session, "PAUSE", "P - RESUME    ESC - QUIT");
    while (KeyDown(session, PauseKey)) {
        if (auto leave = LeaveAsked(session)) {
            return leave;
        }
        WaitMs(session, 1);
    }
    while (!KeyDown(session, PauseKey)) {
        if (auto leave = LeaveAsked(session)) {
            return leave;
        }
        WaitMs(session, 1);
    }
    return std::nullopt;
}

}  // namespace

PlayClock ClockRewoundTo(const PlayClock& from, const PlayClock& current, Tick songTick,
                         std::span<const stage::BpmChange> changes) {
    PlayClock clock = from;
    while (clock.position < current.position) {
        PlayClock next = clock;
        AdvancePosition(next);
        ApplyDueBpmChange(next, changes);
        if (TicksSince(songTick, next.stepStart) < 0) {
            break;
        }
        clock = next;
    }
    clock.endReason = current.endReason;
    return clock;
}

PauseEnd PausePlay(Session& session, const PlayLoopStart& start) {
    PlayState& play = session.play;
    const Tick pausedAt = SongTick(play.song, session.platform.Ticks());
    StopMusic(session);
    play.pauses += 1;
    if (auto leave = WaitForResume(session)) {
        return *leave;
    }
    // Back to the start of the position 2 s before the pause: the notes judged since are gone
    // from the lanes, the ones still due come again at their own song ticks.
    const PlayClock current = play.clock;
    play.clock =
        ClockRewoundTo(start.first, current, pausedAt - PauseRewindMs, session.chart.bpmChanges);
    play.flash.flashJudgement.reset();
    const char* const counts[CountInSteps] = {"3", "2", "1"};
    for (const char* count : counts) {
        DrawPlayFrame(session);
        DrawPlayOverlay(session, count, "");
        if (WaitMsUnlessKey(session, CountInStepMs, LeaveKeys) == WaitEnd::KeyDown) {
            return LeaveAsked(session).value_or(PauseEnd::Quit);
        }
    }
    const Tick resumedSong = play.clock.stepStart;
    StartMusic(session, start.musicStartMs + static_cast<std::uint32_t>(
                                                 TicksSince(resumedSong, start.first.stepStart)));
    // As at the play's start: the song tick of the music's time is due when its sound is
    // heard, the player's offset later.
    const Tick now = session.platform.Ticks();
    const Tick due = now + static_cast<Tick>(session.platform.MusicOnsetDelay(now)) +
                     static_cast<Tick>(AppliedOffsetMs(session.preferences.values));
    play.song.anchor = due;
    play.song.shift = TicksSince(resumedSong, due);
    return PauseEnd::Resumed;
}
