// Decodes picture files into our own surfaces: PNG with no error ever reported, and the other
// loader (BMP, GIF, JPEG and PNG) that says why it failed. Shared by both platforms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/gfx/picture_header.h"
#include "game/platform/picture_files.h"

// Only PNG, GIF, BMP and JPEG files are decoded, and only when the size in their header is known
// and at most MaxPicturePixels: any other format could claim a huge size unseen. Only a regular
// file is read: a folder or a named pipe is a missing picture.

// Any failure (missing file, no regular file, not a PNG, truncated data, too large) gives nothing.
// Transparency is dropped: the colour stored under each pixel is taken as it is.
std::optional<Surface> DecodePngFile(const std::string& path);

// Any picture format the decoder knows; a failure carries the reason.
PictureResult DecodePictureFile(const std::string& path);
