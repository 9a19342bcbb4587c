// Where and how large the game's WindowSize x WindowSize image lands in a window or on a whole
// display, and the copy that puts it there. Whole-number scales only, so that every game pixel
// stays a sharp square block of its own colour. Pure arithmetic and copying: no SDL.
#pragma once

#include <cstdint>

#include "game/gfx/surface.h"
#include "game/platform/game_window.h"

// The scaled picture's top left in the target and its scale; the picture covers
// WindowSize*scale pixels square from there, and may reach beyond a small target.
struct PictureLayout {
    int scale = 1;
    int x = 0;
    int y = 0;
    bool operator==(const PictureLayout&) const = default;
};

// The picture at the largest fitting scale, centred in width x height (fullscreen). A target
// smaller than the picture gets scale 1 at a negative offset: its middle is shown.
PictureLayout CentredLayout(int width, int height);

// The largest scale a window may take when the display's size is unknown.
inline constexpr int MaxUnknownDisplayScale = 8;

// The presentation as a window can take it: scale at least 1 and, windowed, at most what fits the
// display (or MaxUnknownDisplayScale when its size is unknown), so that no value from outside
// asks for a window of a size that cannot be allocated.
Presentation UsablePresentation(const Presentation& wanted, const DisplaySize& display);

// A block of 32-bit 0x00RRGGBB pixels to copy into, `pitch` pixels from one row to the next.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Copies source into target at layout: each source pixel becomes a scale x scale block of its
// colour (nearest neighbour). What falls outside the target is left out; target pixels outside
// the picture keep what they held.
void ScaleInto(const Surface& source, const PictureLayout& layout, const PixelTarget& target);
