// Any bytes through the CP932 decoder, and its output through the encoder: decoding never fails
// and whatever encodes decodes back to the same text. The paired decoding of the scrambled form
// gives exactly one character for every lead byte pair and every other byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage/cp932.h"

namespace {

std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::size_t PairedCharacters(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k, ++count) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        if (((b >= 0x81 && b <= 0xA0) || b >= 0xE0) && k + 1 < bytes.size()) {
            ++k;
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = stage::DecodeCp932(bytes);
    const auto encoded = stage::EncodeCp932(text);
    if (encoded && stage::DecodeCp932(*encoded) != text) {
        std::abort();
    }
    if (CodePoints(stage::DecodeCp932Pairs(bytes)) != PairedCharacters(bytes)) {
        std::abort();
    }
    // The raw bytes as UTF-8: the encoder must refuse or convert, never crash.
    (void)stage::EncodeCp932(bytes);
    return 0;
}
