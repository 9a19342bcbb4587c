// Watching a play from outside: the play loop tells its observer when a turn starts, when a note
// is judged and how the play ended. tovar-replay and the tests listen here instead of reading the
// screen or counting key polls. The base class is the no-op observer every play starts with.
#pragma once

#include "game/play/play_state.h"

// Retry: ended by a retry key, to start the same stage again at once.
enum class PlayEnd { Finished, Failed, Quit, Retry };

struct JudgedNote {
    Judgement judgement = Judgement::Miss;
    int lane = 0;  // 1..LaneCount
    int position = 0;
};

class PlayObserver {
  public:
    virtual ~PlayObserver() = default;
    // At the top of every turn of the play loop, before the clock is read.
    virtual void TurnStarted(const PlayState&) {}
    // Every note judged: a press that hit it, or the miss three positions after its time.
    virtual void NoteJudged(const PlayState&, const JudgedNote&) {}
    // Once, when the loop has stopped and before the failure or result screen.
    virtual void PlayEnded(const PlayState&, PlayEnd) {}
};
