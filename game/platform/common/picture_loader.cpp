#include "game/platform/common/picture_loader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace {

// Copies a decoded picture into a surface, dropping alpha.
std::optional<Surface> ToSurface(SDL_Surface* decoded) {
    if (decoded == nullptr) {
        return std::nullopt;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (rgb == nullptr || rgb->w <= 0 || rgb->h <= 0) {
        SDL_FreeSurface(rgb);
        return std::nullopt;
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
    return surface;
}

}  // namespace

std::optional<Surface> DecodePngFile(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    if (!IMG_isPNG(file)) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    SDL_Surface* decoded = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    return ToSurface(decoded);
}

PictureResult DecodePictureFile(const std::string& path) {
    PictureResult result;
    result.picture = ToSurface(IMG_Load(path.c_str()));
    if (!result.picture) {
        result.error = "The picture " + path + " could not be read: " + IMG_GetError();
    }
    return result;
}
