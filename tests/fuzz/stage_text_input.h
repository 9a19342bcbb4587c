// The input of the stage text fuzzers (the game's and the editor's reader): each fuzzer defines
// CheckStageText, and every input reaches it twice, as raw bytes and decoded from CP932 as a
// stage file's text is, so that both the byte-level and the character-level paths are tried.
#pragma once

#include <string_view>

// Aborts when the reader's result for `text` breaks one of its promises.
void CheckStageText(std::string_view text);
