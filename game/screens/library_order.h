// The orders the music select screen lists its stages in, the search that jumps to a stage, and
// the jumps of Page Up/Down, Home and End. They change only the library's order and selection;
// the screen draws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/screens/stage_library.h"

struct Session;

LibraryOrder NextOrder(LibraryOrder order);
// "SORT:FILE", "SORT:TITLE", ...: what the top band says.
std::string OrderText(LibraryOrder order);

// Puts the entries in that order (and notes it in the library), equal ones in list order, and keeps
// the selected stage selected. BestRank asks the records of the mode shown: the highest best score
// first, stages without a best last; without records it is the list order.
void SortLibrary(Session& session, LibraryOrder order);

// The first entry in the library's order whose title, subtitle, genre or artist contains the
// query, case and width aside; none when no entry does. An empty query matches none.
std::optional<std::size_t> FirstMatch(const StageLibrary& library, std::string_view query);

// Moves the selection by `step` entries (negative: back), stopping at the ends, not wrapping.
void JumpBy(StageLibrary& library, std::ptrdiff_t step);
enum class LibraryEnd { First, Last };
void JumpTo(StageLibrary& library, LibraryEnd end);
