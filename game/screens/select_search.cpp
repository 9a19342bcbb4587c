/*
 * Handles the music select screen's search line: typed text is appended to the query and erased
 * from it one whole UTF-8 character at a time, and the top band prints the query's tail with the
 * list order beside it. The search helpers split text only at character starts, using
 * ContinuesCharacter to tell them apart from continuation bytes.
 */
#include "game/screens/select_search.h"

namespace {

// True for a UTF-8 continuation byte (10xxxxxx); for example, the second byte of 0xC3 0xA9 is
// 0xA9, and 0xA9 & 0xC0 is 0x80.
bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

constexpr int BandY = 2;
constexpr int SearchX = 4;
constexpr int OrderX = 256;
// What fits left of the order at 9 points, wide characters counted.
constexpr std::size_t ShownQueryCharacters = 22;

}  // namespace

void TypeInto(std::string& query, std::string_view typed) {
    for (std::size_t at = 0; at < typed.size();) {
        std::size_t length = 1;
        // A character is its lead byte plus the continuation bytes after it, so the length check
        // and the append below never split it.
        while (at + length < typed.size() && ContinuesCharacter(typed[at + length])) {
            ++length;
        }
        const auto first = static_cast<unsigned char>(typed[at]);
        // Typing stops at the first character that would overflow the limit, even one that would
        // have been dropped as a control character.
        if (query.size() + length > MaxSearchBytes) {
            return;
        }
        if (first >= 0x20 && first != 0x7F) {
            query.append(typed.substr(at, length));
        }
        at += length;
    }
}

void EraseLastCharacter(std::string& query) {
    // Drops the continuation bytes first, so that the next pop removes the lead byte they belonged
    // to.
    while (!query.empty() && ContinuesCharacter(query.back())) {
        query.pop_back();
    }
    if (!query.empty()) {
        query.pop_back();
    }
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
    std::size_t started = 0;
    for (std::size_t i = text.size(); i > 0; --i) {
        // Counts lead bytes from the end. With "abc" and count 2, it returns "bc" at i = 2; a
        // count of 0 or more characters than the text holds returns the whole text.
        if (!ContinuesCharacter(text[i - 1]) && ++started == count) {
            return text.substr(i - 1);
        }
    }
    return text;
}

void DrawTopBand(Canvas& canvas, const std::optional<SearchLine>& search, LibraryOrder order) {
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextSize(9);
    if (search) {
        const std::string_view tail = LastCharacters(search->query, ShownQueryCharacters);
        std::string line = "SEARCH:";
        // The ".." shows that the front of the query was cut off.
        if (tail.size() < search->query.size()) {
            line += "..";
        }
        line += tail;
        line += "_";
        // Dark yellow only for a non-empty query that names no stage.
        canvas.SetTextColour(search->found || search->query.empty() ? White : DarkYellow);
        canvas.MoveTextPen(SearchX, BandY);
        canvas.PrintText(line);
    }
    canvas.SetTextColour(White);
    canvas.MoveTextPen(OrderX, BandY);
    canvas.PrintText(OrderText(order));
}
