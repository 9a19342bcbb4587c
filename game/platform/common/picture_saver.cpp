#include "game/platform/common/picture_saver.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <climits>
#include <cstddef>

stage::Result<std::monostate, std::string> SavePngFile(const Surface& image,
                                                       const std::string& path) {
    // The pitch of a row in bytes must fit SDL's int, and the pixels must cover the size.
    if (image.width <= 0 || image.height <= 0 || image.width > INT_MAX / 4 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return stage::Fail("The picture " + path + " could not be written: the image is " +
                           std::to_string(image.width) + " x " + std::to_string(image.height) +
                           " pixels.");
    }
    // A view of the pixels, not a copy: 0x00RRGGBB is SDL's RGB888, whose unused top byte
    // keeps the file free of an alpha channel. SDL only reads through the pointer.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(image.pixels.data()),
                                                           image.width, image.height, 32,
                                                           image.width * 4, SDL_PIXELFORMAT_RGB888);
    if (view == nullptr) {
        return stage::Fail("The picture " + path + " could not be written: " + SDL_GetError());
    }
    const int status = IMG_SavePNG(view, path.c_str());
    SDL_FreeSurface(view);
    if (status != 0) {
        return stage::Fail("The picture " + path + " could not be written: " + IMG_GetError());
    }
    return std::monostate{};
}
