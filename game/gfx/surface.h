// Pixel surfaces of the game (the window image, background, the sprite sheets) and
// the rectangle operations every screen draws with. Pure code: no platform, no allocation per call.
#pragma once

#include <cstdint>
#include <vector>

// One pixel: 0x00RRGGBB. The top byte is always 0, so bitwise OR and AND of two pixels act on
// each colour channel on its own, as the sprite blit needs.
using Pixel = std::uint32_t;

constexpr Pixel MakeRgb(int r, int g, int b) {
    return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) |
           static_cast<Pixel>(b & 0xFF);
}
constexpr int RedOf(Pixel p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int GreenOf(Pixel p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int BlueOf(Pixel p) {
    return static_cast<int>(p & 0xFF);
}

// The colours the screens and the built-in pictures use.
constexpr Pixel Black = MakeRgb(0, 0, 0);
constexpr Pixel White = MakeRgb(255, 255, 255);
constexpr Pixel Yellow = MakeRgb(255, 255, 0);
constexpr Pixel DarkYellow = MakeRgb(128, 128, 0);
constexpr Pixel Green = MakeRgb(0, 255, 0);
constexpr Pixel Cyan = MakeRgb(0, 255, 255);
constexpr Pixel SpringGreen = MakeRgb(0, 255, 128);

// A width x height image, row by row from the top left. A surface loaded from a picture takes
// the picture's size.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Surface() = default;
    Surface(int w, int h, Pixel fill = Black);

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Black outside the surface: a blit that reads beyond a smaller source reads black.
    Pixel ReadOrBlack(int x, int y) const { return Contains(x, y) ? At(x, y) : Black; }

    bool operator==(const Surface&) const = default;
};

// Every operation below takes any rectangle: partly or wholly outside the surface, of any size
// and sign, up to INT_MIN and INT_MAX. What falls outside the surface is clipped, and the work
// done is bounded by the part that lands inside, never by the rectangle's own size.

// Fills every pixel from (x1, y1) to (x2, y2), both corners included; corners may come in any
// order.
void FillBox(Surface& target, int x1, int y1, int x2, int y2, Pixel colour);

// The one-pixel outline of the same rectangle as FillBox, both corners included.
void FrameBox(Surface& target, int x1, int y1, int x2, int y2, Pixel colour);

// Copies width x height from (sourceX, sourceY) of source to (destX, destY) of dest. Pixels
// outside dest are not drawn; pixels read outside source are black. A width or height of 0 or
// less copies nothing.
void BlitCopy(const Surface& source, int sourceX, int sourceY, int width, int height, Surface& dest,
              int destX, int destY);

// Draws a sprite through its mask: each destination pixel becomes (dest OR mask) AND sheet.
// Masks are white where the sprite is opaque; sheets are white where it is transparent.
// Same clipping and black-outside-source rule as BlitCopy. When the sheet or the mask is dest
// itself, both passes read it as it was before the sprite.
void BlitSprite(const Surface& sheet, const Surface& mask, int sourceX, int sourceY, int width,
                int height, Surface& dest, int destX, int destY);
