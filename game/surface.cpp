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

// Runs rowOp(dest, source, count) over the clipped rectangle, one run of pixels at a time;
// source is null for a run that lies outside the source surface (it reads black).
template <typename RowOp>
void ForEachRun(const Surface& source, int sourceX, int sourceY, int width, int height,
                Surface& dest, int destX, int destY, RowOp rowOp) {
    const Span s = ClipToDest(dest, width, height, destX, destY);
    if (s.Empty()) {
        return;
    }
    // The columns of the span whose source pixels exist.
    const int inX0 = std::clamp(-sourceX, s.x0, s.x1);
    const int inX1 = std::clamp(source.width - sourceX, inX0, s.x1);
    for (int y = s.y0; y < s.y1; ++y) {
        Pixel* row = &dest.At(destX, destY + y);
        const int sy = sourceY + y;
        if (sy < 0 || sy >= source.height || inX0 == inX1) {
            rowOp(row + s.x0, nullptr, s.x1 - s.x0);
            continue;
        }
        const Pixel* from = &source.pixels[static_cast<std::size_t>(sy) * source.width];
        rowOp(row + s.x0, nullptr, inX0 - s.x0);
        rowOp(row + inX0, from + sourceX + inX0, inX1 - inX0);
        rowOp(row + inX1, nullptr, s.x1 - inX1);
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
    ForEachRun(source, sourceX, sourceY, width, height, dest, destX, destY,
               [](Pixel* to, const Pixel* from, int count) {
                   if (from == nullptr) {
                       std::fill(to, to + count, Black);
                   } else {
                       std::copy(from, from + count, to);
                   }
               });
}

void BlitSprite(const Surface& sheet, const Surface& mask, int sourceX, int sourceY, int width,
                int height, Surface& dest, int destX, int destY) {
    // Both transfers read outside their own surface as black, and a black sheet pixel makes
    // the result black whatever the mask: clip to the sheet, then read the mask with care.
    ForEachRun(sheet, sourceX, sourceY, width, height, dest, destX, destY,
               [&](Pixel* to, const Pixel* from, int count) {
                   if (from == nullptr) {
                       std::fill(to, to + count, Black);
                       return;
                   }
                   const std::ptrdiff_t offset = from - sheet.pixels.data();
                   const int sy = static_cast<int>(offset / sheet.width);
                   const int sx = static_cast<int>(offset % sheet.width);
                   if (sy < mask.height && sx + count <= mask.width) {
                       const Pixel* m =
                           &mask.pixels[static_cast<std::size_t>(sy) * mask.width + sx];
                       for (int i = 0; i < count; ++i) {
                           to[i] = (to[i] | m[i]) & from[i];
                       }
                   } else {
                       for (int i = 0; i < count; ++i) {
                           to[i] = (to[i] | mask.ReadOrBlack(sx + i, sy)) & from[i];
                       }
                   }
               });
}
