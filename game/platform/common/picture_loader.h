// Decodes picture files into our own surfaces: PNG with no error ever reported, and the other
// loader (BMP, GIF, JPEG and PNG) that says why it failed. Shared by both platforms.
#pragma once

#include <optional>
#include <string>

#include "game/platform/platform.h"

// Any failure (missing file, not a PNG, truncated data) gives nothing. Transparency is
// dropped: the colour stored under each pixel is taken as it is.
std::optional<Surface> DecodePngFile(const std::string& path);

// Any picture format the decoder knows; a failure carries the reason.
PictureResult DecodePictureFile(const std::string& path);
