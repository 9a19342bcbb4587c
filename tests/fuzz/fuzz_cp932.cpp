// Any bytes through the CP932 decoder, and its output through the encoder: decoding never fails
// and whatever encodes decodes back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = stage::DecodeCp932(bytes);
    const auto encoded = stage::EncodeCp932(text);
    if (encoded && stage::DecodeCp932(*encoded) != text) {
        std::abort();
    }
    // The raw bytes as UTF-8: the encoder must refuse or convert, never crash.
    (void)stage::EncodeCp932(bytes);
    return 0;
}
