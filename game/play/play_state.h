// The state of the play in progress: clock, working lanes, tally, judgement flash, lane latches.
// Reset by StartPlay; advanced by the play loop and the judgement; read by the playfield, the
// result screen (through FiguresFor) and the play's observer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/play/chart_data.h"
#include "game/play/play_log.h"
#include "stage/chart_time.h"
#include "stage/stage_text.h"

using stage::LaneCount;

// Ticks of the platform's 32-bit millisecond counter. Differences are taken modulo 2^32, so a
// play keeps going when the counter wraps.
using Tick = std::uint32_t;

inline std::int32_t TicksSince(Tick now, Tick start) {
    return static_cast<std::int32_t>(now - start);
}

enum class EndReason : std::int16_t { Running = 0, Quit = 1, Failed = 2, Retry = 3 };

// What a press earned, best first; a note never pressed is a Miss.
enum class Judgement { Great, Good, Ok, Miss };

struct PlayClock {
    // Scheduled tick at which the current position began; advanced by exactly stepLength per
    // position and never re-read from the clock, so the schedule does not drift.
    Tick stepStart = 0;
    Tick previousStepStart = 0;  // when the position before began: a late note's time
    std::int16_t position = 0;
    // The BPM in force, its step and the next BPM change, by the chart's own timing rules.
    stage::StepSchedule schedule;
    std::int32_t stepLength = 0;   // stage::StepLength(schedule)
    std::int16_t greatWindow = 0;  // at most 75
    EndReason endReason = EndReason::Running;
};

// The play's own copy of the chart's lanes; judged and missed notes are erased from it.
struct PlayLanes {
    std::array<std::uint8_t, stage::PositionSlots> cells{};

    // Positions outside 0..2000 hold no note: the playfield looks 16 positions ahead and the
    // judgement one, which reaches past the end of the longest charts.
    std::uint8_t At(int position) const {
        return position >= 0 && position < stage::PositionSlots ? cells[position] : 0;
    }
    void Erase(int position) {
        if (position >= 0 && position < stage::PositionSlots) {
            cells[position] = 0;
        }
    }
};

struct PlayTally {
    std::int32_t shownScore = 0;  // rawScore, halved in EASY mode
    std::int32_t rawScore = 0;
    std::int32_t combo = 0;  // GREATs since the last miss
    std::int32_t maxCombo = 0;
    std::int16_t greatCount = 0;
    std::int16_t goodCount = 0;
    std::int16_t okCount = 0;
    std::int16_t gauge = 24;  // life gauge 0..100
    std::int16_t goodsTowardGauge = 0;
};

// The rate in percent of the written tempo at which the song, and so the play, runs.
inline constexpr std::int32_t NormalRate = 100;  // song time is real time

// The map from the platform's ticks to the play's song ticks (SongTick): at the tick `anchor`
// the song tick is `anchor` + `shift`, so that at 100 % and without a pause a song tick is the
// real tick. A resumed pause moves the anchor and keeps the song ticks where the music is.
struct SongClock {
    Tick anchor = 0;
    std::int32_t percent = NormalRate;
    std::int32_t shift = 0;
};

struct JudgementFlash {
    Tick flashTick = 0;
    // The last press's judgement: Great, Good or Ok; none before the first. The playfield makes
    // its text.
    std::optional<Judgement> flashJudgement;
    std::int16_t flashLane = -1;  // lane index 0..4 of the last judged note
};

// Lives for the whole run: a key held from one play into the next is still one press.
struct LaneInput {
    std::array<bool, LaneCount> keyLatch{};
    std::int16_t pressedLane = 0;  // 1..5 newly pressed in this turn, 0 for none
};

struct PlayState {
    // The tick the music's schedule starts from, right after the music was started; position 0
    // begins the player's offset later. Empty from the start of a play's set-up until it is
    // taken, right before the play loop.
    std::optional<Tick> startTick;
    // The clock's ticks, the flash's and the presses' are song ticks of this clock; set with
    // the start tick.
    SongClock song;
    PlayClock clock;
    PlayLanes lanes;
    PlayTally tally;
    JudgementFlash flash;
    LaneInput input;
    // Every judged press's tick minus its note's time, in the order judged: negative is early.
    std::vector<std::int32_t> hitErrors;
    // How often the player paused this play; a paused play is kept with a mark, never a best.
    std::int32_t pauses = 0;
    // The judgements per measure and the key changes, kept with the play's record.
    PlayLog log;
};
