/*
 * Turns a practice section into the positions one pass plays, moves the section's ends for the
 * select screen, and sums finished passes. SpanOfSection and StepSection only compute from their
 * inputs. AddPass changes the PracticePasses it is given. BadOfPass reads one pass's tally against
 * the section's note count.
 */
#include "game/play/practice_loop.h"

#include <algorithm>
#include <limits>

#include "stage/chart_time.h"

namespace {

// A note at the section's last position is missed this many positions later.
constexpr int MissLag = 3;

// Sums that stop at the type's largest value: a loop left running for hours never wraps.
template <typename T>
T SaturatedSum(T a, T b) {
    // Only the upper end is held: the sum is taken in 64 bits and capped at T's largest value, and
    // a negative sum passes through unchanged.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<T>(std::min<std::int64_t>(sum, std::numeric_limits<T>::max()));
}

}  // namespace

PracticeSpan SpanOfSection(PracticeSection section, int positionCount) {
    const int count = std::clamp(positionCount, 0, static_cast<int>(stage::PositionSlots));
    // The last measure that holds a position. An empty chart gives (0 - 1) / PositionsPerMeasure,
    // which truncates to 0, so every field of the span is then 0.
    const int lastOfChart = std::max(0, (count - 1) / stage::PositionsPerMeasure);
    const int firstMeasure = std::clamp<int>(section.firstMeasure, 0, lastOfChart);
    const int lastMeasure = std::clamp<int>(section.lastMeasure, firstMeasure, lastOfChart);
    PracticeSpan span;
    span.first = firstMeasure * stage::PositionsPerMeasure;
    span.leadIn = std::max(0, span.first - stage::PositionsPerMeasure);
    // The section's last measure is cut short where the chart ends.
    span.end = std::min((lastMeasure + 1) * stage::PositionsPerMeasure, count);
    span.passEnd = std::min(span.end + MissLag, count);
    return span;
}

PracticeSection StepSection(PracticeSection section, SectionEnd end, MeasureStep step) {
    const int delta = step == MeasureStep::Later ? 1 : -1;
    PracticeSection next = section;
    if (end == SectionEnd::First) {
        // For example, {first 2, last 2} with First moved Later becomes {3, 3}: the other end
        // follows, so the section never becomes empty.
        next.firstMeasure = std::clamp(section.firstMeasure + delta, 0, LastPossibleMeasure);
        next.lastMeasure = std::max(next.lastMeasure, next.firstMeasure);
    } else {
        next.lastMeasure = std::clamp(section.lastMeasure + delta, 0, LastPossibleMeasure);
        next.firstMeasure = std::min(next.firstMeasure, next.lastMeasure);
    }
    return next;
}

void AddPass(PracticePasses& passes, const PlayTally& pass,
             const std::vector<std::int32_t>& hitErrors) {
    // A loop left running for hours keeps its first figures rather than grow without bound.
    constexpr std::size_t MaxKeptErrors = 1'000'000;
    // A pass whose errors would take the list past the cap adds none of them, but it is still
    // counted and summed below.
    if (passes.hitErrors.size() + hitErrors.size() <= MaxKeptErrors) {
        passes.hitErrors.insert(passes.hitErrors.end(), hitErrors.begin(), hitErrors.end());
    }
    passes.passes += 1;
    passes.lastPass = pass;
    PlayTally& total = passes.total;
    total.shownScore = SaturatedSum(total.shownScore, pass.shownScore);
    total.rawScore = SaturatedSum(total.rawScore, pass.rawScore);
    total.maxCombo = std::max(total.maxCombo, pass.maxCombo);
    total.greatCount = SaturatedSum(total.greatCount, pass.greatCount);
    total.goodCount = SaturatedSum(total.goodCount, pass.goodCount);
    total.okCount = SaturatedSum(total.okCount, pass.okCount);
    // The gauge is the last pass's value, not a sum.
    total.gauge = pass.gauge;
}

std::int32_t BadOfPass(const PlayTally& pass, std::int32_t sectionNotes) {
    // The notes that got no GREAT, GOOD or OK; held at 0 if the counts exceed sectionNotes.
    return std::max(0, sectionNotes - pass.greatCount - pass.goodCount - pass.okCount);
}
