// The music select screen's top band: the search line opened with "/" or F3 and the order the
// stages are listed in. The line's text is what the player types through the platform (the input
// method's text included), so while it is open the lane keys type instead of playing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/screens/canvas.h"
#include "game/screens/library_order.h"

// Long enough for any title; what is typed beyond it is dropped.
inline constexpr std::size_t MaxSearchBytes = 200;

struct SearchLine {
    std::string query;
    std::size_t stageBefore = 0;  // shown again when the search is cancelled
    bool found = false;           // the query names a stage
};

// Adds typed text to the query, its control characters dropped, up to MaxSearchBytes without
// splitting a character.
void TypeInto(std::string& query, std::string_view typed);
// Takes the query's last character away (a whole UTF-8 character).
void EraseLastCharacter(std::string& query);
// Its last `count` characters, for a line too short for all of it.
std::string_view LastCharacters(std::string_view text, std::size_t count);

// The query (or the scan's progress, when there is one) on the left of the top band, the order
// on its right. Draws over the band's black only.
void DrawTopBand(Canvas& canvas, const std::optional<SearchLine>& search, LibraryOrder order);
