// Any text through the unscrambler; a text that passes must be exactly what the scrambler makes
// of its bytes with its own first byte (up to the letter case of the digits).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage/scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view hex(reinterpret_cast<const char*>(data), size);
    const auto plain = stage::UnscrambleStageBytes(hex);
    (void)stage::UnscrambleStageText(hex);
    // Two digits are R and check byte at once: they pass, and no scrambling gives them back.
    if (!plain || hex.size() == 2) {
        return 0;
    }
    std::string upper(hex);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto r = static_cast<std::uint8_t>(std::stoi(upper.substr(0, 2), nullptr, 16));
    if (stage::ScrambleStageBytes(*plain, r) != upper) {
        std::abort();
    }
    return 0;
}
