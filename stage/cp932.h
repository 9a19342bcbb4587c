// Conversion between UTF-8 texts in memory and the CP932 (Shift_JIS) bytes of stage files.
// Used by the stage readers and writer, the scrambler, the game's settings file and the editor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "stage/result.h"

namespace stage {

// Where encoding stopped: the byte offset into the UTF-8 input of the first character that
// CP932 cannot hold (or of the first malformed UTF-8 sequence).
struct Cp932EncodeError {
    std::size_t offset = 0;
};

// UTF-8 -> CP932. A character that CP932 cannot hold is an error, never a silent "?".
Result<std::string, Cp932EncodeError> EncodeCp932(std::string_view utf8);

// Whether every character of a UTF-8 text exists in CP932.
bool IsCp932Encodable(std::string_view utf8);

// CP932 -> UTF-8. Never fails: each byte that does not start a valid character becomes U+FFFD
// and decoding goes on with the next byte.
std::string DecodeCp932(std::string_view cp932);

// CP932 -> UTF-8 with the character boundaries of the scrambled stage form, decided before any
// character is looked up: a byte from 0x81 to 0xA0 or from 0xE0 to 0xFF takes the byte after it,
// whatever that is, and the two make one character (U+FFFD where CP932 has none); every other
// byte is a character of its own, as DecodeCp932 reads it. A lead byte at the very end stands
// alone. So the number of characters never depends on which pairs CP932 defines.
std::string DecodeCp932Pairs(std::string_view cp932);

}  // namespace stage
