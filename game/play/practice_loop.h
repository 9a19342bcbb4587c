// The practice loop's rules: which positions a pass of a practice section plays (one measure of
// lead-in, the section's notes, then the last notes' time to be missed), the section as the
// select screen steps it, and the tally over the passes. Used by the play run, the select screen
// and tovar-replay.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/play/play_state.h"
#include "game/play/practice_section.h"
#include "stage/chart_time.h"

// The last measure a chart of PositionSlots positions can have.
inline constexpr std::int32_t LastPossibleMeasure =
    (stage::PositionSlots - 1) / stage::PositionsPerMeasure;

// A pass's positions: from leadIn (a measure before the section, at most the chart's start),
// the notes of [first, end), and the loop running on to passEnd.
struct PracticeSpan {
    int leadIn = 0;
    int first = 0;
    int end = 0;
    int passEnd = 0;
};

// The section held within a chart of positionCount positions (a section past its end becomes
// its last measure) and its positions.
PracticeSpan SpanOfSection(PracticeSection section, int positionCount);

// Which end of the section a select screen key moves, and which way. The other end follows
// when the section would become empty; both stay within 0..LastPossibleMeasure.
enum class SectionEnd { First, Last };
enum class MeasureStep { Earlier, Later };
PracticeSection StepSection(PracticeSection section, SectionEnd end, MeasureStep step);

// Every finished pass of a practice play: how many, the last one's tally and the sum of all.
struct PracticePasses {
    std::int32_t passes = 0;
    std::int32_t sectionNotes = 0;  // the notes of one pass
    std::optional<PlayTally> lastPass;
    PlayTally total{.gauge = 0};          // counts and scores summed, max combo the best pass's
    std::vector<std::int32_t> hitErrors;  // of every finished pass, in the order judged
};

void AddPass(PracticePasses& passes, const PlayTally& pass,
             const std::vector<std::int32_t>& hitErrors);

// The judged notes a pass's tally leaves unjudged: its BAD count.
std::int32_t BadOfPass(const PlayTally& pass, std::int32_t sectionNotes);
