// Writes a surface as a 24-bit PNG file: the frames tovar-replay saves with --frames.
// Self-contained (fixed-code deflate of Up-filtered rows), so the tool needs no image library.
#pragma once

#include <string>

#include "game/surface.h"

// False when the file cannot be written.
bool WritePng(const Surface& image, const std::string& path);
