// The game's own files on this machine: where its data folder is, and pictures read from files
// into our surfaces.
#pragma once

#include <optional>
#include <string>

#include "game/gfx/surface.h"

// A picture decoded by the other loader (BMP, GIF, JPEG, ...): the picture, or why not.
struct PictureResult {
    std::optional<Surface> picture;
    std::string error;  // set when picture is empty
};

class PictureFiles {
  public:
    virtual ~PictureFiles() = default;

    // The executable's folder + "data/": where "setting.dat" and "titlebg.png" live.
    virtual std::string DefaultStageFolder() = 0;

    // PNG only: any failure (missing, not a PNG, truncated) gives nothing and no message.
    virtual std::optional<Surface> LoadPngPicture(const std::string& path) = 0;
    // The other picture loader (BMP, GIF, JPEG; PNG too): failures say why.
    virtual PictureResult LoadPicture(const std::string& path) = 0;
};
