#include "game/gfx/picture_header.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Reads exactly count bytes at offset; false when the file is shorter.
bool ReadAt(const PictureByteReader& read, std::int64_t offset, std::uint8_t* into,
            std::size_t count) {
    return read(offset, into, count) == count;
}

std::int64_t BigEndian(const std::uint8_t* b, int bytes) {
    std::int64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | b[i];
    }
    return value;
}

std::int64_t LittleEndian(const std::uint8_t* b, int bytes) {
    std::int64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | b[i];
    }
    return value;
}

// A JPEG states its size in its frame header, after other segments. Real files have a few of
// them before it; a file that has not come to its frame header after this many steps is left
// to the decoder.
constexpr int JpegStepsToFrame = 4096;

std::optional<PictureSize> JpegSize(const PictureByteReader& read) {
    std::int64_t at = 2;
    std::array<std::uint8_t, 9> b{};
    for (int step = 0; step < JpegStepsToFrame && ReadAt(read, at, b.data(), 4); ++step) {
        if (b[0] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = b[1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // no length
            at += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!ReadAt(read, at, b.data(), b.size())) {
                return std::nullopt;
            }
            return PictureSize{BigEndian(&b[7], 2), BigEndian(&b[5], 2)};
        }
        at += 2 + BigEndian(&b[2], 2);
    }
    return std::nullopt;
}

// Block kinds of a GIF after its screen descriptor.
constexpr std::uint8_t GifExtension = 0x21;
constexpr std::uint8_t GifImage = 0x2C;

// A GIF states the size of its screen and, before the pixels of each image, that image's own
// size, which the decoder takes and may be far larger than the screen. The first image is the
// one decoded: the larger of the two in each direction is its size. A file whose first image is
// not reached after this many blocks has no size we can tell.
constexpr int GifStepsToImage = 65536;

std::optional<PictureSize> GifSize(const PictureByteReader& read) {
    std::array<std::uint8_t, 13> head{};
    if (!ReadAt(read, 0, head.data(), head.size())) {
        return std::nullopt;
    }
    const PictureSize screen{LittleEndian(&head[6], 2), LittleEndian(&head[8], 2)};
    const std::uint8_t flags = head[10];
    std::int64_t at = head.size();
    if ((flags & 0x80) != 0) {  // the global colour table
        at += 3 * (std::int64_t{2} << (flags & 0x07));
    }
    std::array<std::uint8_t, 10> b{};
    bool inExtension = false;
    for (int step = 0; step < GifStepsToImage; ++step) {
        if (inExtension) {  // sub-blocks, each led by its length, up to an empty one
            if (!ReadAt(read, at, b.data(), 1)) {
                return std::nullopt;
            }
            inExtension = b[0] != 0;
            at += 1 + b[0];
            continue;
        }
        if (!ReadAt(read, at, b.data(), 1)) {
            return std::nullopt;
        }
        if (b[0] == GifExtension) {
            at += 2;  // the introducer and the extension's label
            inExtension = true;
        } else if (b[0] == GifImage) {
            if (!ReadAt(read, at, b.data(), b.size())) {
                return std::nullopt;
            }
            return PictureSize{std::max(screen.width, LittleEndian(&b[5], 2)),
                               std::max(screen.height, LittleEndian(&b[7], 2))};
        } else {
            return std::nullopt;  // the end, or no GIF block: no image
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> DeclaredPictureSize(PictureFormat format,
                                               const PictureByteReader& read) {
    std::array<std::uint8_t, 26> h{};
    const std::size_t got = read(0, h.data(), h.size());
    switch (format) {
        case PictureFormat::Png:
            if (got >= 24) {
                return PictureSize{BigEndian(&h[16], 4), BigEndian(&h[20], 4)};
            }
            return std::nullopt;
        case PictureFormat::Gif:
            return GifSize(read);
        case PictureFormat::Bmp:
            if (got >= 26) {
                // The old core header holds 16-bit sizes, every later one 32-bit signed sizes
                // (a negative height is a picture stored top row first).
                const bool core = LittleEndian(&h[14], 4) == 12;
                const int bytes = core ? 2 : 4;
                const auto width = static_cast<std::int32_t>(LittleEndian(&h[18], bytes));
                const auto height =
                    static_cast<std::int32_t>(LittleEndian(&h[core ? 20 : 22], bytes));
                return PictureSize{std::abs(std::int64_t{width}), std::abs(std::int64_t{height})};
            }
            return std::nullopt;
        case PictureFormat::Jpeg:
            return JpegSize(read);
        case PictureFormat::Other:
            return std::nullopt;
    }
    return std::nullopt;
}

bool PictureTooLarge(PictureSize size) {
    return size.width > 0 && size.height > MaxPicturePixels / size.width;
}

std::string PictureTooLargeReason(PictureSize size) {
    return "it is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels, more than the " + std::to_string(MaxPicturePixels) + " a picture may have";
}
