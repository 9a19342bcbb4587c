// Watching a stored play: the best play of a stage and mode, driven by its stored key presses
// as tovar-replay drives a play by a key file, so the game draws and judges it exactly as it was
// played. Started by R on the music select screen and by `tovar_orb --replay-best`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/play/judgement.h"
#include "game/records/record_book.h"
#include "game/screens/play_run.h"

struct Session;

// Milliseconds from the play's start tick to `tick`; 0 before it is taken.
std::uint32_t MsOfPlayAt(const Session& session, Tick tick);

// The lane keys the play loop judges in the turn that began at `turnTick`: the keyboard's, or
// in a replay the stored presses' at that tick.
LaneKeys PlayedLaneKeys(Session& session, Tick turnTick);

// Plays game.chart (loaded already) as `best` was played: in `mode`, with the offset it was
// played with, at 100 %, never recorded; the player's own offset, rate and practice section are
// kept and back afterwards. NotPlayed when the stored presses cannot be read.
PlayOutcome WatchReplay(Session& session, const records::BestReplay& best, PlayMode mode);

// What the select screen's R finds: the best replay of the shown stage in the shown mode, or
// why there is none, in a line for the player.
struct ShownReplay {
    std::optional<records::BestReplay> replay;
    std::string whyNone;
};
ShownReplay ReplayOfShownStage(Session& session);

// R on the music select screen: loads the shown stage and watches its best play, or tells in a
// message box why there is none.
void WatchShownBestReplay(Session& session);
