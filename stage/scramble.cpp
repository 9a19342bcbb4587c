#include "stage/scramble.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <random>

namespace stage {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, std::uint8_t byte) {
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0x0F];
}

// The value of every byte as a hex digit (either letter case), -1 for any other byte.
constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit) {
        values['0' + digit] = static_cast<std::int8_t>(digit);
    }
    for (int letter = 0; letter < 6; ++letter) {
        values['A' + letter] = static_cast<std::int8_t>(10 + letter);
        values['a' + letter] = static_cast<std::int8_t>(10 + letter);
    }
    return values;
}();

// Value of the two hex digits starting at index `at` (0-based), or -1.
int HexByteAt(std::string_view hex, std::size_t at) {
    const int high = HexValues[static_cast<unsigned char>(hex[at])];
    const int low = HexValues[static_cast<unsigned char>(hex[at + 1])];
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Key byte for the pair whose first digit stands at hex position `i` (counted from 1); 64-bit
// arithmetic so that no line length overflows.
std::uint8_t KeyByte(std::uint8_t r, std::uint64_t i) {
    return static_cast<std::uint8_t>((r + i * ScrambleStep) % 256);
}

}  // namespace

RandomByteSource MakeRandomByteSource(std::uint32_t seed) {
    return [engine = std::mt19937(seed)]() mutable {
        return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(engine));
    };
}

std::string ScrambleStageBytes(std::string_view plainBytes, std::uint8_t r) {
    std::string hex;
    hex.reserve(plainBytes.size() * 2 + 4);
    AppendHex(hex, r);
    std::uint32_t sum = r;
    std::uint64_t i = 3;
    for (const char c : plainBytes) {
        const auto plain = static_cast<std::uint8_t>(c);
        AppendHex(hex, plain ^ KeyByte(r, i));
        sum += plain;
        i += 2;
    }
    AppendHex(hex, static_cast<std::uint8_t>(sum % 256));
    return hex;
}

Result<std::string, UnscrambleError> UnscrambleStageBytes(std::string_view hexText) {
    // Only an even run of hex digits can be a scrambled line; anything else is not ours.
    if (hexText.size() < 2 || hexText.size() % 2 != 0) {
        return Fail(UnscrambleError::CheckFailed);
    }
    const int r = HexByteAt(hexText, 0);
    if (r < 0) {
        return Fail(UnscrambleError::CheckFailed);
    }
    // R, the bytes, the check byte: a text of two digits is R and check byte at once.
    std::string plain(hexText.size() / 2 - std::min<std::size_t>(hexText.size() / 2, 2), '\0');
    std::uint32_t sum = static_cast<std::uint32_t>(r);
    // Digit i (from 1) is index i - 1; the last pair is the check byte.
    for (std::size_t n = 0, i = 3; n < plain.size(); ++n, i += 2) {
        const int value = HexByteAt(hexText, i - 1);
        if (value < 0) {
            return Fail(UnscrambleError::CheckFailed);
        }
        const std::uint8_t byte =
            static_cast<std::uint8_t>(value) ^ KeyByte(static_cast<std::uint8_t>(r), i);
        sum += byte;
        plain[n] = static_cast<char>(byte);
    }
    // A text of two digits is R and check byte at once, and always passes.
    const int check = HexByteAt(hexText, hexText.size() - 2);
    if (check < 0 || static_cast<std::uint32_t>(check) != sum % 256) {
        return Fail(UnscrambleError::CheckFailed);
    }
    return plain;
}

Result<std::string, Cp932EncodeError> ScrambleStageText(std::string_view plainLine,
                                                        const RandomByteSource& random) {
    auto bytes = EncodeCp932(plainLine);
    if (!bytes) {
        return Fail(bytes.error());
    }
    const std::uint8_t r = random();
    assert(r != 0 && "the random source must return 1 to 255");
    return ScrambleStageBytes(*bytes, r);
}

Result<std::string, UnscrambleError> UnscrambleStageText(std::string_view hexText) {
    auto bytes = UnscrambleStageBytes(hexText);
    if (!bytes) {
        return bytes;
    }
    return DecodeCp932Pairs(*bytes);
}

}  // namespace stage
