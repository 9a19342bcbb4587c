#include "game/platform/common/picture_loader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <filesystem>

#include "stage/file_io.h"

namespace {

// Asked at the start of the file: each test reads from where the file stands.
PictureFormat FormatOf(SDL_RWops* file) {
    if (IMG_isPNG(file)) {
        return PictureFormat::Png;
    }
    if (IMG_isGIF(file)) {
        return PictureFormat::Gif;
    }
    if (IMG_isBMP(file)) {
        return PictureFormat::Bmp;
    }
    return IMG_isJPG(file) ? PictureFormat::Jpeg : PictureFormat::Other;
}

// SDL_image's name for the decoder of a format it recognised.
const char* DecoderName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Gif:
            return "GIF";
        case PictureFormat::Bmp:
            return "BMP";
        case PictureFormat::Jpeg:
        case PictureFormat::Other:
            break;
    }
    return "JPG";
}

// The declared size of a picture in a file the decoder reads through `file`. Leaves the file at
// its start.
std::optional<PictureSize> HeaderSize(SDL_RWops* file, PictureFormat format) {
    const auto read = [file](std::int64_t offset, std::uint8_t* into, std::size_t count) {
        if (SDL_RWseek(file, offset, RW_SEEK_SET) != offset) {
            return std::size_t{0};
        }
        return SDL_RWread(file, into, 1, count);
    };
    const std::optional<PictureSize> size = DeclaredPictureSize(format, read);
    SDL_RWseek(file, 0, RW_SEEK_SET);
    return size;
}

// The picture file for the decoder, or nothing with the reason. Only a regular file is opened:
// a named pipe would wait for a writer, and a folder is no picture.
SDL_RWops* OpenPictureFile(const std::string& path, std::string& reason) {
    if (!stage::IsReadableRegularFile(path)) {
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        reason = exists ? "it is not a file that can be read" : "there is no such file";
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        reason = SDL_GetError();
    }
    return file;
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
    if (PictureTooLarge(size)) {
        SDL_FreeSurface(decoded);
        return {std::nullopt, PictureTooLargeReason(size)};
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
    std::string reason;
    SDL_RWops* file = OpenPictureFile(path, reason);
    if (file == nullptr) {
        return std::nullopt;
    }
    if (FormatOf(file) != PictureFormat::Png) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    if (const auto size = HeaderSize(file, PictureFormat::Png); !size || PictureTooLarge(*size)) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    SDL_Surface* decoded = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    return ToSurface(decoded).picture;
}

PictureResult DecodePictureFile(const std::string& path) {
    Decoded decoded;
    if (SDL_RWops* file = OpenPictureFile(path, decoded.reason); file != nullptr) {
        const PictureFormat format = FormatOf(file);
        const std::optional<PictureSize> size = HeaderSize(file, format);
        if (format == PictureFormat::Other) {
            SDL_RWclose(file);
            decoded.reason = "it is no PNG, GIF, BMP or JPEG picture";
        } else if (!size) {
            SDL_RWclose(file);
            decoded.reason = "its size cannot be read";
        } else if (PictureTooLarge(*size)) {
            SDL_RWclose(file);
            decoded.reason = PictureTooLargeReason(*size);
        } else {
            // The decoder of the format measured, so that no other decoder reads the file.
            decoded = ToSurface(IMG_LoadTyped_RW(file, 1, DecoderName(format)));
        }
    }
    PictureResult result;
    result.picture = std::move(decoded.picture);
    if (!result.picture) {
        result.error = "The picture " + path + " could not be read: " + decoded.reason;
    }
    return result;
}
