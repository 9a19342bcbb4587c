#include "game/play/play_result.h"

#include <array>
#include <utility>

std::string_view RankFor(std::int32_t rankValue) {
    // Lowest rank value of each rank, best first; the first bound reached wins.
    static constexpr std::array<std::pair<std::int32_t, std::string_view>, 11> Ranks{{
        {190, "MAX"},
        {185, "SSS"},
        {180, "SS "},
        {175, " S "},
        {170, "AAA"},
        {160, "AA "},
        {150, " A "},
        {130, " B "},
        {100, " C "},
        {70, " D "},
        {40, " E "},
    }};
    for (const auto& [lowest, letters] : Ranks) {
        if (rankValue >= lowest) {
            return letters;
        }
    }
    return " F ";
}

PlayFigures FiguresFor(const PlayTally& tally, std::int32_t noteCount) {
    PlayFigures figures;
    figures.badCount = noteCount - tally.greatCount - tally.goodCount - tally.okCount;
    if (noteCount > 0) {
        figures.greatRatio = 100 * tally.greatCount / noteCount;
        figures.rankValue = (2 * tally.greatCount + tally.goodCount) * 100 / noteCount;
    }
    figures.rank = RankFor(figures.rankValue);
    return figures;
}
