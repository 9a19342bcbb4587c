// Decodes picture files into our own surfaces: PNG with no error ever reported, and the other
// loader (BMP, GIF, JPEG and PNG) that says why it failed. Shared by both platforms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/platform/platform.h"

// The game shows at most 320 x 320 pixels of any picture. Beyond this many pixels a picture is
// refused (a 4096 x 4096 one is the largest square taken): a small file that claims a huge size
// would otherwise cost gigabytes and a minute of decoding. PNG, GIF, BMP and JPEG files are
// refused by the size in their header, before they are decoded.
inline constexpr std::int64_t MaxPicturePixels = std::int64_t{4096} * 4096;

// Any failure (missing file, not a PNG, truncated data, too large) gives nothing. Transparency is
// dropped: the colour stored under each pixel is taken as it is.
std::optional<Surface> DecodePngFile(const std::string& path);

// Any picture format the decoder knows; a failure carries the reason.
PictureResult DecodePictureFile(const std::string& path);
