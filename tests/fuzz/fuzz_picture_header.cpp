// Any bytes as the head of a PNG, GIF, BMP and JPEG file: the size parser reads only inside the
// file, never from a negative offset, and ends on every input (a JPEG walks its segments); a size
// it gives lies within what the format's fields can hold, and the too-large verdict is the
// product's, computed without overflow.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "game/gfx/picture_header.h"

namespace {

// The largest width or height each format's header fields can state.
std::int64_t LargestSide(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return 0xFFFFFFFFLL;
        case PictureFormat::Bmp:
            return 0x80000000LL;  // a height of INT32_MIN is stored top row first
        case PictureFormat::Gif:
        case PictureFormat::Jpeg:
            return 0xFFFF;
        case PictureFormat::Other:
            return 0;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PictureByteReader read = [data, size](std::int64_t offset, std::uint8_t* into,
                                                std::size_t count) -> std::size_t {
        if (offset < 0) {
            std::abort();
        }
        if (static_cast<std::uint64_t>(offset) >= size) {
            return 0;
        }
        const std::size_t got = std::min(count, size - static_cast<std::size_t>(offset));
        std::memcpy(into, data + offset, got);
        return got;
    };
    for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Gif, PictureFormat::Bmp,
                                       PictureFormat::Jpeg, PictureFormat::Other}) {
        const std::optional<PictureSize> declared = DeclaredPictureSize(format, read);
        if (!declared) {
            continue;
        }
        const std::int64_t largest = LargestSide(format);
        if (declared->width < 0 || declared->height < 0 || declared->width > largest ||
            declared->height > largest) {
            std::abort();
        }
        const auto pixels = static_cast<unsigned __int128>(declared->width) *
                            static_cast<unsigned __int128>(declared->height);
        if (PictureTooLarge(*declared) != (pixels > MaxPicturePixels)) {
            std::abort();
        }
        if (PictureTooLargeReason(*declared).empty()) {
            std::abort();
        }
    }
    return 0;
}
