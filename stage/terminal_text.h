// Text from outside the programs (stage titles, file names, words of a key file, option values,
// records) made safe to print on a terminal: no control character of it reaches the terminal, so
// a file cannot move the cursor, retitle the window or clear the screen, and a huge word is cut.
// Used wherever the game, tovar-replay and the tools print such text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stage {

// One character of UTF-8 text: its code point, or a byte that starts no well-formed character
// (a stray byte, a cut or overlong sequence, a surrogate), which counts as a character of its own.
struct Utf8Character {
    char32_t value = 0;
    std::size_t length = 1;  // bytes
    bool valid = true;
};
// The character that starts at text[at]; at < text.size().
Utf8Character DecodeUtf8At(std::string_view text, std::size_t at);

// How a line break of the text is printed: as the others, or kept (a message of several lines).
enum class LineBreaks { Replace, Keep };

// Every control character (C0, DEL, C1) and every byte that starts no well-formed UTF-8
// character replaced by "?"; all else as it was.
std::string TerminalSafe(std::string_view text, LineBreaks breaks = LineBreaks::Replace);

// How many characters of a word from outside a message repeats.
inline constexpr std::size_t EchoedCharacters = 40;

// TerminalSafe of the first maxCharacters characters, with "..." after them when there were
// more.
std::string TerminalSafeCut(std::string_view text, std::size_t maxCharacters = EchoedCharacters);

}  // namespace stage
