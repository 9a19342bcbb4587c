// Saves our own surfaces as picture files, the counterpart of the picture loader: tovar-replay
// writes its frames with it. Kept here so that SDL stays inside the platform layer.
#pragma once

#include <string>
#include <variant>

#include "game/gfx/surface.h"
#include "stage/result.h"

// Writes the image as a PNG file with 8 bits each of red, green and blue, so that the picture
// loader reads back exactly its pixels. The error says why the file could not be written.
stage::Result<std::monostate, std::string> SavePngFile(const Surface& image,
                                                       const std::string& path);
