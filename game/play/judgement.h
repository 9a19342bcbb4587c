// The lane keys turned into presses, and each press judged against the notes around the current
// chart position: score, combo, gauge, misses and the judgement flash. Called by the play loop
// on every turn, PollLaneKeys first.
#pragma once

#include <array>
#include <optional>

#include "game/play/play_mode.h"
#include "game/play/play_observer.h"
#include "game/play/play_state.h"

// The lane keys as seen by one query: true = down.
using LaneKeys = std::array<bool, LaneCount>;

// Sets pressedLane from the keys and updates the latches. first is the query the press is taken
// from, again the fresh query that clears the latches of released keys. A later lane overwrites
// an earlier one, so of several keys going down in one turn only the rightmost is pressed. In
// AUTO mode a note at the current position replaces whatever the keys gave.
void PollLaneKeys(PlayState& play, PlayMode mode, const LaneKeys& first, const LaneKeys& again);

// Judges this turn's press against the notes at position - 1, position and position + 1 (and
// keeps the press's tick minus its note's time in hitErrors), keeps maxCombo, takes the miss at
// position - 3 and caps the gauge. now is the clock's tick at the
// judgement; it is read only when a note is judged.
struct TurnJudgements {
    std::optional<JudgedNote> press;  // the note this turn's press hit
    std::optional<JudgedNote> miss;   // the note three positions back, missed
};
TurnJudgements JudgeTurn(PlayState& play, PlayMode mode, Tick now);

// A position that begins with the gauge empty fails the play, never in EASY mode. Checked once
// per position, when the play moves on to it, so the judgements of every turn of the position
// before count: a gauge emptied by a miss and refilled by a later press in between does not fail.
void FailIfGaugeEmpty(PlayState& play, PlayMode mode);
