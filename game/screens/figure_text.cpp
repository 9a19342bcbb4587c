#include "game/screens/figure_text.h"

std::string SevenWide(std::int32_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 7) {
        digits.insert(0, 7 - digits.size(), ' ');
    }
    return digits;
}

std::string RankText(Rank rank) {
    const std::string letters(RankLetters(rank));
    switch (letters.size()) {
        case 1:
            return " " + letters + " ";
        case 2:
            return letters + " ";
        default:
            return letters;
    }
}
