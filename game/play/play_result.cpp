/*
 * Turns a finished play's tally into its figures: FiguresFor computes the BAD count and two ratios
 * in integer arithmetic, RankFor maps the rank value to a rank through a best-first table, and
 * RankLetters spells that rank.
 */
#include "game/play/play_result.h"

#include <array>
#include <utility>

Rank RankFor(std::int32_t rankValue) {
    // Lowest rank value of each rank, best first; the first bound reached wins.
    static constexpr std::array<std::pair<std::int32_t, Rank>, 11> Ranks{{
        {190, Rank::Max},
        {185, Rank::SSS},
        {180, Rank::SS},
        {175, Rank::S},
        {170, Rank::AAA},
        {160, Rank::AA},
        {150, Rank::A},
        {130, Rank::B},
        {100, Rank::C},
        {70, Rank::D},
        {40, Rank::E},
    }};
    for (const auto& [lowest, rank] : Ranks) {
        // 184 fails 190 and 185 but meets 180, so it is SS; anything below 40 falls through to F.
        if (rankValue >= lowest) {
            return rank;
        }
    }
    return Rank::F;
}

std::string_view RankLetters(Rank rank) {
    switch (rank) {
        case Rank::Max:
            return "MAX";
        case Rank::SSS:
            return "SSS";
        case Rank::SS:
            return "SS";
        case Rank::S:
            return "S";
        case Rank::AAA:
            return "AAA";
        case Rank::AA:
            return "AA";
        case Rank::A:
            return "A";
        case Rank::B:
            return "B";
        case Rank::C:
            return "C";
        case Rank::D:
            return "D";
        case Rank::E:
            return "E";
        case Rank::F:
            break;
    }
    // Reached for Rank::F and for any value outside the enum.
    return "F";
}

PlayFigures FiguresFor(const PlayTally& tally, std::int32_t noteCount) {
    PlayFigures figures;
    // Notes not judged GREAT, GOOD or OK: missed or never reached.
    figures.badCount = noteCount - tally.greatCount - tally.goodCount - tally.okCount;
    if (noteCount > 0) {
        figures.greatRatio = 100 * tally.greatCount / noteCount;
        // Truncated: 100 notes with 80 GREAT and 15 GOOD give (160 + 15) * 100 / 100 = 175, rank
        // S.
        figures.rankValue = (2 * tally.greatCount + tally.goodCount) * 100 / noteCount;
    }
    figures.rank = RankFor(figures.rankValue);
    return figures;
}
