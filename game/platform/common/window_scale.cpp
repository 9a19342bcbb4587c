/*
 * Works out where the fixed-size game picture lands in a window or on a display, and copies it
 * there at a whole-number scale. CentredLayout picks the largest scale that fits and centres the
 * picture. UsablePresentation keeps a requested scale within what the display can show. ScaleInto
 * clips the scaled picture against the target's edges and fills each visible block. Sizes and
 * offsets are computed in 64 bits, so a huge target or scale cannot overflow.
 */
#include "game/platform/common/window_scale.h"

#include <algorithm>
#include <cstring>

PictureLayout CentredLayout(int width, int height) {
    const int scale = LargestFittingScale(width, height);
    // In 64 bits: a huge target must not overflow the picture's size.
    const std::int64_t side = static_cast<std::int64_t>(WindowSize) * scale;
    // For example, a 1920x1080 display gives scale 1080/320 = 3 and side 960, so the offset is
    // (480, 60). A 200x200 target gives scale 1, side 320 and offset (-60, -60).
    return {scale, static_cast<int>((width - side) / 2), static_cast<int>((height - side) / 2)};
}

Presentation UsablePresentation(const Presentation& wanted, const DisplaySize& display) {
    const bool known = display.width > 0 && display.height > 0;
    // The clamp needs most >= 1, and it always is: LargestFittingScale is never below 1 and
    // MaxUnknownDisplayScale is 8. With a 1280x720 display, a wanted 5 becomes 2 and a wanted 0
    // becomes 1. The mode is passed through unchanged.
    const int most =
        known ? LargestFittingScale(display.width, display.height) : MaxUnknownDisplayScale;
    return {std::clamp(wanted.scale, 1, most), wanted.mode};
}

void ScaleInto(const Surface& source, const PictureLayout& layout, const PixelTarget& target) {
    // Keeps the divisions below from running with a zero or negative scale.
    const int scale = std::max(1, layout.scale);
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0 || source.width <= 0 ||
        source.height <= 0) {
        return;
    }
    // The source columns and rows whose blocks touch the target, in 64 bits against overflow.
    const auto firstOf = [scale](std::int64_t offset) {
        // A column is skipped only if its whole block lies left of the target. With offset -5 and
        // scale 3, 5/3 = 1, so column 0 (-5..-3) is skipped and column 1 (-2..0) is kept.
        return static_cast<int>(std::max<std::int64_t>(0, -offset / scale));
    };
    const auto endOf = [scale](std::int64_t offset, int targetSide, int sourceSide) {
        // This is the rounded-up count of columns that start before the target's far edge, capped
        // at the source size. With target 200, offset -60 and scale 1, it is 260. An offset past
        // the target comes out negative, is clamped to 0, and the copy ends at the next check.
        const std::int64_t end = (targetSide - offset + scale - 1) / scale;
        return static_cast<int>(std::clamp<std::int64_t>(end, 0, sourceSide));
    };
    const int firstX = firstOf(layout.x);
    const int endX = endOf(layout.x, target.width, source.width);
    const int firstY = firstOf(layout.y);
    const int endY = endOf(layout.y, target.height, source.height);
    if (firstX >= endX || firstY >= endY) {
        return;
    }
    const std::int64_t left = std::max<std::int64_t>(0, layout.x + std::int64_t{firstX} * scale);
    const std::int64_t right =
        std::min<std::int64_t>(target.width, layout.x + std::int64_t{endX} * scale);
    // Every target row gets the same clipped span, so this byte count serves each row copy.
    const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    for (int sy = firstY; sy < endY; ++sy) {
        const std::int64_t top = std::max<std::int64_t>(0, layout.y + std::int64_t{sy} * scale);
        const std::int64_t bottom =
            std::min<std::int64_t>(target.height, layout.y + std::int64_t{sy + 1} * scale);
        if (top >= bottom) {
            continue;
        }
        std::uint32_t* const first = target.pixels + top * target.pitch;
        const Pixel* const row = source.pixels.data() + static_cast<std::size_t>(sy) * source.width;
        // One target row written pixel by pixel, then copied down for the rest of the block.
        std::int64_t x = layout.x + std::int64_t{firstX} * scale;
        for (int sx = firstX; sx < endX; ++sx) {
            const std::uint32_t colour = row[sx];
            const std::int64_t blockEnd = std::min<std::int64_t>(right, x + scale);
            // Starting at left trims a first block that is partly off the target.
            for (std::int64_t tx = std::max(x, left); tx < blockEnd; ++tx) {
                first[tx] = colour;
            }
            x += scale;
        }
        // Each block row is built once and copied down, instead of filling scale times scale
        // pixels one by one.
        for (std::int64_t ty = top + 1; ty < bottom; ++ty) {
            std::memcpy(target.pixels + ty * target.pitch + left, first + left, rowBytes);
        }
    }
}
