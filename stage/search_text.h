// Text search over stage headers as a player types it: case and the full-width forms of the
// ASCII letters, digits and signs (and the ideographic space) do not count, so "mp3" finds
// "ＭＰ３" and "Mp3".
#pragma once

#include <string>
#include <string_view>

namespace stage {

// The UTF-8 text with ASCII letters lowered and full-width forms U+FF01..U+FF5E and U+3000 taken
// as their ASCII forms. Bytes that are not valid UTF-8 are kept as they are.
std::string FoldForSearch(std::string_view text);

// Whether `text` contains `query` once both are folded; an empty query is in every text.
bool ContainsFolded(std::string_view text, std::string_view query);

}  // namespace stage
