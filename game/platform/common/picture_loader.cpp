#include "game/platform/common/picture_loader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Sizes come from 32-bit header fields, whose product can pass even 64 bits.
bool TooLarge(PictureSize size) {
    return size.width > 0 && size.height > MaxPicturePixels / size.width;
}

std::string TooLargeReason(PictureSize size) {
    return "it is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels, more than the " + std::to_string(MaxPicturePixels) + " a picture may have";
}

// Reads count bytes at offset from the start; false when the file is shorter.
bool ReadAt(SDL_RWops* file, Sint64 offset, std::uint8_t* into, std::size_t count) {
    return SDL_RWseek(file, offset, RW_SEEK_SET) == offset &&
           SDL_RWread(file, into, 1, count) == count;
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

std::optional<PictureSize> JpegSize(SDL_RWops* file) {
    Sint64 at = 2;
    std::array<std::uint8_t, 9> b{};
    for (int step = 0; step < JpegStepsToFrame && ReadAt(file, at, b.data(), 4); ++step) {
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
            if (!ReadAt(file, at, b.data(), b.size())) {
                return std::nullopt;
            }
            return PictureSize{BigEndian(&b[7], 2), BigEndian(&b[5], 2)};
        }
        at += 2 + BigEndian(&b[2], 2);
    }
    return std::nullopt;
}

enum class Format { Png, Gif, Bmp, Jpeg, Other };

// Asked at the start of the file: each test reads from where the file stands.
Format FormatOf(SDL_RWops* file) {
    if (IMG_isPNG(file)) {
        return Format::Png;
    }
    if (IMG_isGIF(file)) {
        return Format::Gif;
    }
    if (IMG_isBMP(file)) {
        return Format::Bmp;
    }
    return IMG_isJPG(file) ? Format::Jpeg : Format::Other;
}

// The size in the header of a PNG, GIF, BMP or JPEG file, read without decoding it, so that a
// picture too large to hold is refused before the decoder allocates it. Nothing for another
// format or a header that cannot be read; the decoder then has the last word. Leaves the file
// at its start.
std::optional<PictureSize> HeaderSize(SDL_RWops* file, Format format) {
    std::array<std::uint8_t, 26> h{};
    SDL_RWseek(file, 0, RW_SEEK_SET);
    const std::size_t got = SDL_RWread(file, h.data(), 1, h.size());
    std::optional<PictureSize> size;
    switch (format) {
        case Format::Png:
            if (got >= 24) {
                size = PictureSize{BigEndian(&h[16], 4), BigEndian(&h[20], 4)};
            }
            break;
        case Format::Gif:
            if (got >= 10) {
                size = PictureSize{LittleEndian(&h[6], 2), LittleEndian(&h[8], 2)};
            }
            break;
        case Format::Bmp:
            if (got >= 26) {
                // The old core header holds 16-bit sizes, every later one 32-bit signed sizes
                // (a negative height is a picture stored top row first).
                const bool core = LittleEndian(&h[14], 4) == 12;
                const int bytes = core ? 2 : 4;
                const auto width = static_cast<std::int32_t>(LittleEndian(&h[18], bytes));
                const auto height =
                    static_cast<std::int32_t>(LittleEndian(&h[core ? 20 : 22], bytes));
                size = PictureSize{std::abs(std::int64_t{width}), std::abs(std::int64_t{height})};
            }
            break;
        case Format::Jpeg:
            size = JpegSize(file);
            break;
        case Format::Other:
            break;
    }
    SDL_RWseek(file, 0, RW_SEEK_SET);
    return size;
}

struct Decoded {
    std::optional<Surface> picture;
    std::string reason;  // why not, when picture is empty
};

// Copies a decoded picture into a surface, dropping alpha.
Decoded ToSurface(SDL_Surface* decoded) {
    if (decoded == nullptr) {
        return {std::nullopt, IMG_GetError()};
    }
    const PictureSize size{decoded->w, decoded->h};
    if (TooLarge(size)) {
        SDL_FreeSurface(decoded);
        return {std::nullopt, TooLargeReason(size)};
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (rgb == nullptr || rgb->w <= 0 || rgb->h <= 0) {
        SDL_FreeSurface(rgb);
        return {std::nullopt, "it holds no pixels"};
    }
    Surface surface(rgb->w, rgb->h);
    SDL_LockSurface(rgb);
    const auto* base = static_cast<const std::uint8_t*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            base + static_cast<std::ptrdiff_t>(y) * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            surface.At(x, y) = row[x] & 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return {std::move(surface), {}};
}

}  // namespace

std::optional<Surface> DecodePngFile(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    if (FormatOf(file) != Format::Png) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    if (const auto size = HeaderSize(file, Format::Png); !size || TooLarge(*size)) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    SDL_Surface* decoded = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    return ToSurface(decoded).picture;
}

PictureResult DecodePictureFile(const std::string& path) {
    PictureResult result;
    Decoded decoded;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb"); file == nullptr) {
        decoded.reason = SDL_GetError();
    } else if (const auto size = HeaderSize(file, FormatOf(file)); size && TooLarge(*size)) {
        SDL_RWclose(file);
        decoded.reason = TooLargeReason(*size);
    } else {
        decoded = ToSurface(IMG_Load_RW(file, 1));
    }
    result.picture = std::move(decoded.picture);
    if (!result.picture) {
        result.error = "The picture " + path + " could not be read: " + decoded.reason;
    }
    return result;
}
