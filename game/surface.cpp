#include "game/surface.h"

#include <algorithm>

Surface::Surface(int w, int h, Pixel fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * height, fill) {}

void FillBox(Surface& target, int x1, int y1, int x2, int y2, Pixel colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), target.width - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), target.height - 1);
    for (int y = top; y <= bottom; ++y) {
        Pixel* row = &target.At(0, y);
        std::fill(row + left, row + right + 1, colour);
    }
}

void FrameBox(Surface& target, int x1, int y1, int x2, int y2, Pixel colour) {
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    FillBox(target, left, top, right, top, colour);
    FillBox(target, left, bottom, right, bottom, colour);
    FillBox(target, left, top, left, bottom, colour);
    FillBox(target, right, top, right, bottom, colour);
}

namespace {

// The part of a width x height transfer to (destX, destY) that lands inside dest, as offsets
// into the transfer rectangle.
struct Span {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Span ClipToDest(const Surface& dest, int width, int height, int destX, int destY) {
    Span s;
    s.x0 = std::max(0, -destX);
    s.y0 = std::max(0, -destY);
    s.x1 = std::min(width, dest.width - destX);
    s.y1 = std::min(height, dest.height - destY);
    return s;
}

// Applies op(destPixel, sourceX, sourceY) over the clipped rectangle.
template <typename Op>
void ForEachClipped(Surface& dest, int sourceX, int sourceY, int width, int height, int destX,
                    int destY, Op op) {
    const Span s = ClipToDest(dest, width, height, destX, destY);
    if (s.Empty()) {
        return;
    }
    for (int y = s.y0; y < s.y1; ++y) {
        Pixel* row = &dest.At(destX, destY + y);
        for (int x = s.x0; x < s.x1; ++x) {
            op(row[x], sourceX + x, sourceY + y);
        }
    }
}

}  // namespace

void BlitCopy(const Surface& source, int sourceX, int sourceY, int width, int height, Surface& dest,
              int destX, int destY) {
    if (&source == &dest) {
        // A copy within one surface reads the original pixels, as a rectangle transfer does.
        const Surface copy = source;
        BlitCopy(copy, sourceX, sourceY, width, height, dest, destX, destY);
        return;
    }
    ForEachClipped(dest, sourceX, sourceY, width, height, destX, destY,
                   [&](Pixel& d, int sx, int sy) { d = source.ReadOrBlack(sx, sy); });
}

void BlitSprite(const Surface& sheet, const Surface& mask, int sourceX, int sourceY, int width,
                int height, Surface& dest, int destX, int destY) {
    ForEachClipped(dest, sourceX, sourceY, width, height, destX, destY,
                   [&](Pixel& d, int sx, int sy) {
                       d = (d | mask.ReadOrBlack(sx, sy)) & sheet.ReadOrBlack(sx, sy);
                   });
}
