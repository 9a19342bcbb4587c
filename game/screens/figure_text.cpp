/*
 * Formats play figures as fixed-width text for the screens.
 */
#include "game/screens/figure_text.h"

std::string SevenWide(std::int32_t value) {
    std::string digits = std::to_string(value);
    // Pads on the left only: 42 gives five blanks, then "42". A number of seven or more characters
    // is returned as it is.
    if (digits.size() < 7) {
        digits.insert(0, 7 - digits.size(), ' ');
    }
    return digits;
}

std::string SignedMs(std::int32_t ms) {
    // Built by appending: GCC 12's optimiser warns wrongly about a literal + std::string here.
    std::string text = ms > 0 ? "+" : "";
    text += std::to_string(ms);
    text += "ms";
    return text;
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
