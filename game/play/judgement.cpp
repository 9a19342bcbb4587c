/*
 * Turns lane keys into at most one press per turn and scores it against the notes next to the
 * clock's position. PollLaneKeys must run before JudgeTurn in a turn, because JudgeTurn reads the
 * pressedLane it leaves. JudgeTurn hands the press to JudgePress, which picks the note and its
 * judgement, and Record then updates the shared PlayState: tally, hit errors, flash and working
 * lanes. FailIfGaugeEmpty only reads the gauge these leave behind.
 */
#include "game/play/judgement.h"

#include <algorithm>

namespace {

JudgedNote Record(PlayState& play, PlayMode mode, Judgement judgement, int notePosition, int bonus,
                  Tick now, Tick noteTime) {
    play.hitErrors.push_back(TicksSince(now, noteTime));
    PlayTally& tally = play.tally;
    switch (judgement) {
        case Judgement::Great:
            // bonus is 0 to 10 from JudgeTurn. At bonus 3 a GREAT scores 500 and a GOOD 250; an OK
            // always scores 50 and leaves the combo as it is.
            tally.rawScore += 200 + 100 * bonus;
            tally.combo += 1;
            tally.greatCount = static_cast<std::int16_t>(tally.greatCount + 1);
            if (mode != PlayMode::Easy) {
                tally.gauge = static_cast<std::int16_t>(tally.gauge + 1);
            }
            break;
        case Judgement::Good:
            tally.rawScore += 100 + 50 * bonus;
            tally.goodCount = static_cast<std::int16_t>(tally.goodCount + 1);
            // Every fifth GOOD of the play earns a gauge point, whatever came between them.
            tally.goodsTowardGauge = static_cast<std::int16_t>(tally.goodsTowardGauge + 1);
            if (mode != PlayMode::Easy && tally.goodsTowardGauge >= 5) {
                tally.gauge = static_cast<std::int16_t>(tally.gauge + 1);
                tally.goodsTowardGauge = 0;
            }
            break;
        case Judgement::Ok:
            tally.rawScore += 50;
            tally.okCount = static_cast<std::int16_t>(tally.okCount + 1);
            break;
        case Judgement::Miss:
            break;
    }
    // The lane is read before Erase clears the cell. Erasing keeps the note from being judged
    // twice or taken again as a miss.
    const int lane = play.lanes.At(notePosition);
    play.flash.flashJudgement = judgement;
    play.flash.flashLane = static_cast<std::int16_t>(lane - 1);
    play.flash.flashTick = now;
    play.lanes.Erase(notePosition);
    return {judgement, lane, notePosition};
}

// The first matching case wins: the current position, then the one before (an unhit note is
// still worth an OK), then the one after (early).
std::optional<JudgedNote> JudgePress(PlayState& play, PlayMode mode, int lane, int bonus,
                                     Tick now) {
    const PlayClock& clock = play.clock;
    const int p = clock.position;
    const std::int32_t elapsed = TicksSince(now, clock.stepStart);
    if (play.lanes.At(p) == lane) {
        // With greatWindow 75, a press 60 ms into the step is GREAT and one 80 ms in is GOOD.
        const auto judgement = elapsed < clock.greatWindow ? Judgement::Great : Judgement::Good;
        return Record(play, mode, judgement, p, bonus, now, clock.stepStart);
    }
    if (play.lanes.At(p - 1) == lane) {
        return Record(play, mode, Judgement::Ok, p - 1, bonus, now, clock.previousStepStart);
    }
    if (play.lanes.At(p + 1) == lane) {
        // Less than greatWindow ms before the next note's time is an early GOOD.
        const auto judgement =
            elapsed > clock.stepLength - clock.greatWindow ? Judgement::Good : Judgement::Ok;
        // The next note's time is one step after stepStart. With stepLength 125 and greatWindow
        // 75, a press at elapsed 100 is a GOOD with error -25; one at elapsed 40 is an OK.
        return Record(play, mode, judgement, p + 1, bonus, now,
                      clock.stepStart + static_cast<Tick>(clock.stepLength));
    }
    return std::nullopt;
}

}  // namespace

void PollLaneKeys(PlayState& play, PlayMode mode, const LaneKeys& first, const LaneKeys& again) {
    LaneInput& input = play.input;
    input.pressedLane = 0;
    for (std::size_t i = 0; i < LaneCount; ++i) {
        // A key counts only on the turn it goes down unlatched; holding it keeps the latch set, so
        // it never repeats.
        if (first[i] && !input.keyLatch[i]) {
            input.keyLatch[i] = true;
            input.pressedLane = static_cast<std::int16_t>(i + 1);
        }
    }
    for (std::size_t i = 0; i < LaneCount; ++i) {
        // Release is read from the second query, so a key still down there stays latched into the
        // next turn.
        if (!again[i]) {
            input.keyLatch[i] = false;
        }
    }
    if (mode == PlayMode::Auto) {
        const int note = play.lanes.At(play.clock.position);
        if (note != 0) {
            input.pressedLane = static_cast<std::int16_t>(note);
        }
    }
}

TurnJudgements JudgeTurn(PlayState& play, PlayMode mode, Tick now) {
    TurnJudgements judged;
    const int p = play.clock.position;
    // Nothing is judged before position 1.
    if (p <= 0) {
        return judged;
    }
    PlayTally& tally = play.tally;
    // The bonus comes from the combo before this turn's press.
    const int bonus = static_cast<int>(std::min<std::int32_t>(tally.combo / 10, 10));
    const int lane = play.input.pressedLane;
    if (lane > 0) {
        judged.press = JudgePress(play, mode, lane, bonus, now);
        tally.shownScore = mode == PlayMode::Easy ? tally.rawScore / 2 : tally.rawScore;
    }
    // Taken before a miss resets the combo, so a run that this turn's miss ends is still counted.
    tally.maxCombo = std::max(tally.maxCombo, tally.combo);
    // A note still in the lanes three positions back was never pressed. It counts as a miss,
    // resets the combo, costs 8 gauge (not in EASY) and is erased.
    if (p >= 3 && play.lanes.At(p - 3) != 0) {
        judged.miss = JudgedNote{Judgement::Miss, play.lanes.At(p - 3), p - 3};
        tally.combo = 0;
        play.lanes.Erase(p - 3);
        if (mode != PlayMode::Easy) {
            tally.gauge = static_cast<std::int16_t>(std::max(tally.gauge - 8, 0));
        }
    }
    tally.gauge = std::min<std::int16_t>(tally.gauge, 100);
    return judged;
}

void FailIfGaugeEmpty(PlayState& play, PlayMode mode) {
    // Only a running play fails, so a quit or retry set earlier stays as it is.
    if (mode != PlayMode::Easy && play.tally.gauge == 0 &&
        play.clock.endReason == EndReason::Running) {
        play.clock.endReason = EndReason::Failed;
    }
}
