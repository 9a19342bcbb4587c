#include "game/gfx/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

Surface::Surface(int w, int h, Pixel fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * height, fill) {}

namespace {

// Coordinates combined from outside values (x + width, -x, a surface's width - x) are worked
// out in 64 bits: every int operand then gives an exact result, even at INT_MIN and INT_MAX.
using Wide = std::int64_t;

std::size_t IndexOf(const Surface& s, Wide x, Wide y) {
    return static_cast<std::size_t>(y * s.width + x);
}

}  // namespace

void FillBox(Surface& target, int x1, int y1, int x2, int y2, Pixel colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), target.width - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), target.height - 1);
    // A box wholly beyond an edge clips to nothing; both spans must be checked before any row
    // is touched, or a row span with its left end past its right end runs off the buffer.
    if (left > right || top > bottom) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        const auto row = target.pixels.begin() + static_cast<std::ptrdiff_t>(IndexOf(target, 0, y));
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
// into the transfer rectangle: [x0, x1) x [y0, y1).
struct Span {
    Wide x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Span ClipToDest(const Surface& dest, int width, int height, int destX, int destY) {
    Span s;
    s.x0 = std::max<Wide>(0, -Wide{destX});
    s.y0 = std::max<Wide>(0, -Wide{destY});
    s.x1 = std::min<Wide>(width, Wide{dest.width} - destX);
    s.y1 = std::min<Wide>(height, Wide{dest.height} - destY);
    return s;
}

// One run of a row of the transfer: count destination pixels from `to`, and where the source
// pixels exist, `from` with their source position (sx, sy); from is null for a run outside the
// source surface, which reads black.
struct Run {
    Pixel* to = nullptr;
    const Pixel* from = nullptr;
    int sx = 0;
    int sy = 0;
    int count = 0;
};

// Runs rowOp(run) over the clipped rectangle, a row at a time, split into the part read from
// the source and the parts beside it that lie outside the source.
template <typename RowOp>
void ForEachRun(const Surface& source, int sourceX, int sourceY, int width, int height,
                Surface& dest, int destX, int destY, RowOp rowOp) {
    const Span s = ClipToDest(dest, width, height, destX, destY);
    if (s.Empty()) {
        return;
    }
    // The columns of the span whose source pixels exist.
    const Wide inX0 = std::clamp<Wide>(-Wide{sourceX}, s.x0, s.x1);
    const Wide inX1 = std::clamp<Wide>(Wide{source.width} - sourceX, inX0, s.x1);
    for (Wide y = s.y0; y < s.y1; ++y) {
        Pixel* row = dest.pixels.data() + IndexOf(dest, destX, destY + y);
        const Wide sy = sourceY + y;
        const auto outside = [&](Wide from, Wide to) {
            if (from < to) {
                rowOp(Run{row + from, nullptr, 0, 0, static_cast<int>(to - from)});
            }
        };
        if (sy < 0 || sy >= source.height || inX0 == inX1) {
            outside(s.x0, s.x1);
            continue;
        }
        outside(s.x0, inX0);
        rowOp(Run{row + inX0, source.pixels.data() + IndexOf(source, sourceX + inX0, sy),
                  static_cast<int>(sourceX + inX0), static_cast<int>(sy),
                  static_cast<int>(inX1 - inX0)});
        outside(inX1, s.x1);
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
    ForEachRun(source, sourceX, sourceY, width, height, dest, destX, destY, [](const Run& run) {
        if (run.from == nullptr) {
            std::fill(run.to, run.to + run.count, Black);
        } else {
            std::copy(run.from, run.from + run.count, run.to);
        }
    });
}

void BlitSprite(const Surface& sheet, const Surface& mask, int sourceX, int sourceY, int width,
                int height, Surface& dest, int destX, int destY) {
    if (&sheet == &dest || &mask == &dest) {
        // Both passes read the destination as it was before the sprite, as two transfers do.
        const Surface copy = dest;
        BlitSprite(&sheet == &dest ? copy : sheet, &mask == &dest ? copy : mask, sourceX, sourceY,
                   width, height, dest, destX, destY);
        return;
    }
    // Both transfers read outside their own surface as black, and a black sheet pixel makes
    // the result black whatever the mask: clip to the sheet, then read the mask with care.
    ForEachRun(sheet, sourceX, sourceY, width, height, dest, destX, destY, [&](const Run& run) {
        Pixel* to = run.to;
        if (run.from == nullptr) {
            std::fill(to, to + run.count, Black);
            return;
        }
        if (run.sy < mask.height && Wide{run.sx} + run.count <= mask.width) {
            const Pixel* m = mask.pixels.data() + IndexOf(mask, run.sx, run.sy);
            for (int i = 0; i < run.count; ++i) {
                to[i] = (to[i] | m[i]) & run.from[i];
            }
        } else {
            for (int i = 0; i < run.count; ++i) {
                to[i] = (to[i] | mask.ReadOrBlack(run.sx + i, run.sy)) & run.from[i];
            }
        }
    });
}
