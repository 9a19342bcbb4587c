// The scrambled form of a stage line: hex digits of a random first byte, the line's CP932 bytes
// XORed with a key stream, and a check byte. Used by the editor's save and the game's readers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "stage/cp932.h"
#include "stage/result.h"

namespace stage {

// Step of the key stream: the byte whose hex pair starts at digit i (counted from 1) is XORed
// with (R + i * ScrambleStep) mod 256. Writer and reader must agree on it; changing it makes
// every existing ".sdx" file unreadable.
inline constexpr std::uint32_t ScrambleStep = 97;

// Gives the random first byte R of a scrambling; must return 1 to 255 (never 0).
using RandomByteSource = std::function<std::uint8_t()>;

// A source drawing uniformly from 1 to 255 with a generator seeded once from `seed`
// (the editor seeds it from the clock at start-up; tests use a fixed seed).
RandomByteSource MakeRandomByteSource(std::uint32_t seed);

enum class UnscrambleError {
    // The check byte does not match, or the text is not an even run of hex digits.
    CheckFailed,
};

// Scrambles raw bytes with the given R: 2n + 4 upper-case hex digits for n bytes.
std::string ScrambleStageBytes(std::string_view plainBytes, std::uint8_t r);

// Unscrambles hex digits (either letter case) back to the raw bytes, checking the check byte.
// "00" (any R and nothing else) passes and gives no bytes.
Result<std::string, UnscrambleError> UnscrambleStageBytes(std::string_view hexText);

// Plain UTF-8 line -> hex text, R drawn from `random`. Fails when a character of the line has
// no CP932 code.
Result<std::string, Cp932EncodeError> ScrambleStageText(std::string_view plainLine,
                                                        const RandomByteSource& random);

// Hex text -> plain UTF-8 line, its characters paired as DecodeCp932Pairs does. Shows nothing: a
// failed check is reported as a value and the caller shows the warning. An empty line with a passed
// check is a success; callers treat it as unreadable without a message.
Result<std::string, UnscrambleError> UnscrambleStageText(std::string_view hexText);

}  // namespace stage
