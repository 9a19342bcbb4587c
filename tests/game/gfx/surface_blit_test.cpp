/*
 * Tests the surface drawing routines: FillBox and FrameBox take two inclusive corners in any
 * order, while BlitCopy and BlitSprite move a rectangle from a source to a point on a destination.
 * BlitSprite sets each destination pixel to (destination OR mask) AND sheet. Fixed cases first
 * check single pixels, overlap and clipping at the edges. Table-driven tests then compare every
 * destination pixel with a 64-bit per-pixel model, over rectangles that reach INT_MIN and INT_MAX,
 * sources smaller than the region, and empty surfaces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "game/gfx/surface.h"

namespace {

// Grey and Background have distinct channels, so the truth table's bitwise results can be told
// apart; with a black mask, Background AND Grey keeps 0x80 of green and blue and nothing of red.
const Pixel Grey = MakeRgb(0x80, 0x80, 0x80);
const Pixel Background = MakeRgb(0x30, 0x90, 0xC0);

TEST(SurfaceBoxes, FillBoxIncludesBothCornersAndNothingMore) {
    Surface s(10, 10, Black);
    FillBox(s, 2, 3, 5, 7, White);
    EXPECT_EQ(s.At(2, 3), White);
    EXPECT_EQ(s.At(5, 7), White);
    EXPECT_EQ(s.At(1, 3), Black);
    EXPECT_EQ(s.At(6, 7), Black);
    EXPECT_EQ(s.At(2, 2), Black);
    EXPECT_EQ(s.At(5, 8), Black);
    // A box from (2,3) to (5,7), corners included, covers 4 columns by 5 rows, 20 pixels.
    int filled = 0;
    for (Pixel p : s.pixels) {
        filled += p == White;
    }
    EXPECT_EQ(filled, 4 * 5);
}

TEST(SurfaceBoxes, ClearingTheScreenClipsTheFarCornerAtTheEdge) {
    Surface s(320, 320, White);
    // The corner 320,320 lies one past a 320 by 320 surface; it is clipped rather than written,
    // and the whole surface turns black.
    FillBox(s, 0, 0, 320, 320, Black);
    EXPECT_EQ(s, Surface(320, 320, Black));
}

TEST(SurfaceBoxes, FrameBoxDrawsTheOutlineWithBothCorners) {
    Surface s(8, 8, Black);
    FrameBox(s, 1, 1, 6, 5, Green);
    // Corners and the middle of each side of (1,1)-(6,5) are on the outline; the inside and the
    // pixels beyond it are untouched.
    for (auto [x, y] : {std::pair{1, 1}, {6, 1}, {1, 5}, {6, 5}, {3, 1}, {3, 5}, {1, 3}, {6, 3}}) {
        EXPECT_EQ(s.At(x, y), Green) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{0, 0}, {7, 6}, {2, 2}, {5, 4}, {3, 3}, {7, 1}, {1, 6}}) {
        EXPECT_EQ(s.At(x, y), Black) << x << "," << y;
    }
}

TEST(SurfaceBoxes, CornersInAnyOrderAndPartlyOutside) {
    Surface a(6, 6, Black);
    Surface b(6, 6, Black);
    // x from 4 down to -3 clips to 0..4 and y from 4 down to 1 gives 1..4, so both calls fill the
    // same box.
    FillBox(a, 4, 4, -3, 1, Cyan);
    FillBox(b, 0, 1, 4, 4, Cyan);
    EXPECT_EQ(a, b);
}

// (destination OR mask) AND sheet, one row per case of the sprite table.
TEST(SurfaceBlitSprite, TruthTable) {
    struct Case {
        const char* name;
        Pixel mask;
        Pixel sheet;
        Pixel expected;
    };
    const Case cases[] = {
        {"black mask, white sheet: transparent", Black, White, Background},
        {"white mask: the sheet's colour", White, Yellow, Yellow},
        {"white mask, dark colour", White, DarkYellow, DarkYellow},
        {"white mask, white sheet: white", White, White, White},
        {"black mask, coloured sheet: background tinted", Black, Grey, MakeRgb(0x00, 0x80, 0x80)},
    };
    // One-pixel surfaces let a single pixel show each combination.
    for (const Case& c : cases) {
        Surface sheet(1, 1, c.sheet);
        Surface mask(1, 1, c.mask);
        Surface dest(1, 1, Background);
        BlitSprite(sheet, mask, 0, 0, 1, 1, dest, 0, 0);
        EXPECT_EQ(dest.At(0, 0), c.expected) << c.name;
    }
}

// A 4x4 sprite: opaque red in the middle 2x2, transparent around it.
struct Sprite {
    // White in the sheet and black in the mask make every pixel transparent except the red 2x2
    // that the constructor fills.
    Surface sheet{4, 4, White};
    Surface mask{4, 4, Black};
    Sprite() {
        FillBox(sheet, 1, 1, 2, 2, MakeRgb(255, 0, 0));
        FillBox(mask, 1, 1, 2, 2, White);
    }
};

TEST(SurfaceBlitSprite, OverBlackShowsSheetInsideMaskAndBlackOutside) {
    Sprite sprite;
    Surface dest(6, 6, Black);
    BlitSprite(sprite.sheet, sprite.mask, 0, 0, 4, 4, dest, 1, 1);
    Surface expected(6, 6, Black);
    FillBox(expected, 2, 2, 3, 3, MakeRgb(255, 0, 0));
    EXPECT_EQ(dest, expected);
}

TEST(SurfaceBlitSprite, DrawingTwiceEqualsDrawingOnce) {
    Sprite sprite;
    Surface once(6, 6, Background);
    FillBox(once, 0, 0, 2, 5, Grey);
    Surface twice = once;
    BlitSprite(sprite.sheet, sprite.mask, 0, 0, 4, 4, once, 1, 1);
    // Where the mask is white the result is the sheet whatever lies below, and where it is black
    // the destination ANDed with the white sheet stays itself, so a second draw changes nothing.
    BlitSprite(sprite.sheet, sprite.mask, 0, 0, 4, 4, twice, 1, 1);
    BlitSprite(sprite.sheet, sprite.mask, 0, 0, 4, 4, twice, 1, 1);
    EXPECT_EQ(once, twice);
}

TEST(SurfaceBlitSprite, ClippedAtTheTopEdge) {
    Sprite sprite;
    Surface dest(6, 6, Background);
    // Rows 0 and 1 of the sprite lie above the surface; its opaque row 2 lands on row 0.
    BlitSprite(sprite.sheet, sprite.mask, 0, 0, 4, 4, dest, 1, -2);
    Surface expected(6, 6, Background);
    FillBox(expected, 2, 0, 3, 0, MakeRgb(255, 0, 0));
    EXPECT_EQ(dest, expected);
}

TEST(SurfaceBlitSprite, ClippedAtEveryEdgeWithoutTouchingOutside) {
    Sprite sprite;
    // Each position puts the sprite partly or wholly past an edge; a pixel is red only when its
    // offset from the sprite's origin falls in the opaque range 1..2.
    for (auto [x, y] : {std::pair{-3, 0}, {5, 0}, {0, 5}, {-4, -4}, {6, 6}}) {
        Surface dest(6, 6, Background);
        BlitSprite(sprite.sheet, sprite.mask, 0, 0, 4, 4, dest, x, y);
        for (int py = 0; py < 6; ++py) {
            for (int px = 0; px < 6; ++px) {
                const bool opaque = px - x >= 1 && px - x <= 2 && py - y >= 1 && py - y <= 2;
                EXPECT_EQ(dest.At(px, py), opaque ? MakeRgb(255, 0, 0) : Background)
                    << "at " << x << "," << y << " pixel " << px << "," << py;
            }
        }
    }
}

TEST(SurfaceBlitSprite, ReadsBlackOutsideASmallerSheetOrMask) {
    Surface sheet(2, 1, White);
    sheet.At(1, 0) = MakeRgb(255, 0, 0);
    Surface mask(1, 1, White);
    Surface dest(4, 1, Background);
    // The region is 3 wide, but the sheet has 2 columns and the mask 1, so column 1 reads a black
    // mask (Background's red 0x30 survives the AND with red) and column 2 reads a black sheet.
    BlitSprite(sheet, mask, 0, 0, 3, 1, dest, 0, 0);
    EXPECT_EQ(dest.At(0, 0), White);                // white mask, white sheet
    EXPECT_EQ(dest.At(1, 0), MakeRgb(0x30, 0, 0));  // no mask pixel: tinted by the sheet
    EXPECT_EQ(dest.At(2, 0), Black);                // no sheet pixel: black
    EXPECT_EQ(dest.At(3, 0), Background);           // outside the rectangle
}

TEST(SurfaceBlitCopy, CopiesTheRectangleAndReadsBlackOutsideASmallerSource) {
    Surface source(3, 2, Yellow);
    source.At(2, 1) = Cyan;
    Surface dest(5, 5, White);
    // The region starts at source x 1, so destination (0,1) reads source (1,0) and destination
    // (1,2) reads source (2,1).
    BlitCopy(source, 1, 0, 4, 3, dest, 0, 1);
    EXPECT_EQ(dest.At(0, 1), Yellow);
    EXPECT_EQ(dest.At(1, 2), Cyan);
    EXPECT_EQ(dest.At(2, 1), Black);  // source x 3 is beyond its width
    EXPECT_EQ(dest.At(0, 3), Black);  // source y 2 is beyond its height
    EXPECT_EQ(dest.At(4, 1), White);  // outside the copied rectangle
    EXPECT_EQ(dest.At(0, 0), White);
}

TEST(SurfaceBlitCopy, WithinOneSurfaceReadsTheOriginalPixels) {
    Surface s(4, 1, Black);
    s.At(0, 0) = Yellow;
    s.At(1, 0) = Green;
    // Source and destination overlap; each pixel must take its left neighbour's value from before
    // the copy, or Yellow would spread along the row.
    BlitCopy(s, 0, 0, 3, 1, s, 1, 0);
    EXPECT_EQ(s.At(1, 0), Yellow);
    EXPECT_EQ(s.At(2, 0), Green);
    EXPECT_EQ(s.At(3, 0), Black);
}

// --- Any rectangle, anywhere ------------------------------------------------------------------
//
// Each operation is checked against a per-pixel model on a small surface: every pixel of the
// destination is either inside the rectangle (and gets what the model says) or keeps its own
// value. The model tests membership with 64-bit arithmetic, pixel by pixel, so it shares no
// clipping code with the operations. The tests also run in the sanitizer build, which turns any
// write or read outside a buffer into a failure.

using Wide = std::int64_t;

constexpr int Big = INT_MAX;
constexpr int Small = INT_MIN;

// A destination whose every pixel differs from its neighbours and from every source pixel.
Surface Patterned(int w, int h, int salt) {
    // Red is 16x+1 and green 16y+1, so no two positions share a pixel, and the salt in blue keeps
    // source pixels (200) apart from destination pixels (7).
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.At(x, y) = MakeRgb(16 * x + 1, 16 * y + 1, salt);
        }
    }
    return s;
}

// An inclusive range test on 64-bit values, with its ends in either order, the same way the box
// routines take their corners.
bool Between(Wide v, Wide a, Wide b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

std::string Where(int x, int y) {
    return " at pixel " + std::to_string(x) + "," + std::to_string(y);
}

struct BoxCase {
    const char* name;
    int x1, y1, x2, y2;
};

// On an 8 x 6 surface: x 0..7, y 0..5.
const BoxCase BoxCases[] = {
    {"inside", 2, 1, 5, 4},
    {"one pixel", 3, 3, 3, 3},
    {"corners swapped", 5, 4, 2, 1},
    {"exactly the surface", 0, 0, 7, 5},
    {"far corner one past the edge", 0, 0, 8, 6},
    {"partly beyond the left", -3, 1, 2, 4},
    {"partly beyond the right", 5, 1, 12, 4},
    {"partly above", 2, -4, 5, 2},
    {"partly below", 2, 3, 5, 9},
    {"wholly beyond the left", -9, 1, -1, 4},
    {"wholly beyond the right", 8, 1, 40, 4},
    {"wholly above", 2, -7, 5, -1},
    {"wholly below", 2, 6, 5, 60},
    {"one row wholly beyond the right", 300, 2, 310, 2},
    {"one column wholly below", 3, 100, 3, 120},
    {"beyond a corner", 9, 7, 20, 20},
    {"covering everything", -50, -50, 50, 50},
    {"left edge column only", -5, 0, 0, 5},
    {"bottom edge row only", 0, 5, 7, 30},
    {"INT_MAX on the right", 6, 2, Big, 3},
    {"INT_MIN on the left", Small, 2, 1, 3},
    {"INT_MIN to INT_MAX", Small, Small, Big, Big},
    {"wholly at INT_MAX", Big, Big, Big, Big},
    {"wholly at INT_MIN", Small, Small, Small, Small},
    {"INT_MAX row beyond the right", Big - 1, 1, Big, 1},
    {"INT_MIN column above", 2, Small, 2, -1},
};

TEST(SurfaceAnyRectangle, FillBoxClipsEveryRectangleAndFillsExactlyItsInside) {
    for (const BoxCase& c : BoxCases) {
        Surface s = Patterned(8, 6, 7);
        const Surface before = s;
        FillBox(s, c.x1, c.y1, c.x2, c.y2, White);
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                // Widening to 64 bits lets corners at INT_MIN and INT_MAX compare without
                // overflow.
                const bool inside = Between(x, c.x1, c.x2) && Between(y, c.y1, c.y2);
                EXPECT_EQ(s.At(x, y), inside ? White : before.At(x, y)) << c.name << Where(x, y);
            }
        }
    }
}

TEST(SurfaceAnyRectangle, FrameBoxClipsEveryRectangleAndDrawsExactlyItsOutline) {
    for (const BoxCase& c : BoxCases) {
        Surface s = Patterned(8, 6, 7);
        const Surface before = s;
        FrameBox(s, c.x1, c.y1, c.x2, c.y2, White);
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const bool inside = Between(x, c.x1, c.x2) && Between(y, c.y1, c.y2);
                // A pixel is on the outline when it lies inside the box and shares a row or column
                // with a corner, so a side that is clipped off is never drawn; for example "partly
                // beyond the left" draws no column at x 0.
                const bool onEdge = x == c.x1 || x == c.x2 || y == c.y1 || y == c.y2;
                EXPECT_EQ(s.At(x, y), inside && onEdge ? White : before.At(x, y))
                    << c.name << Where(x, y);
            }
        }
    }
}

TEST(SurfaceAnyRectangle, EmptySurfacesTakeEveryRectangle) {
    for (const BoxCase& c : BoxCases) {
        // Zero and negative sizes give surfaces with no pixels, and both routines must leave them
        // empty.
        for (Surface s : {Surface(), Surface(0, 5), Surface(5, 0), Surface(-3, -3)}) {
            FillBox(s, c.x1, c.y1, c.x2, c.y2, White);
            FrameBox(s, c.x1, c.y1, c.x2, c.y2, White);
            EXPECT_TRUE(s.pixels.empty()) << c.name;
        }
    }
}

struct BlitCase {
    const char* name;
    int sourceX, sourceY, width, height, destX, destY;
};

// A 5 x 4 source onto an 8 x 6 destination.
const BlitCase BlitCases[] = {
    {"whole source inside", 0, 0, 5, 4, 1, 1},
    {"part of the source inside", 1, 1, 3, 2, 4, 3},
    {"region larger than the source", 0, 0, 8, 6, 0, 0},
    {"region starting left of and above the source", -2, -1, 6, 5, 1, 0},
    {"region wholly outside the source", 6, 5, 3, 3, 2, 2},
    {"partly beyond the left", 0, 0, 5, 4, -3, 1},
    {"partly beyond the right", 0, 0, 5, 4, 6, 1},
    {"partly above", 0, 0, 5, 4, 2, -2},
    {"partly below", 0, 0, 5, 4, 2, 4},
    {"wholly beyond the left", 0, 0, 5, 4, -5, 1},
    {"wholly beyond the right", 0, 0, 5, 4, 8, 1},
    {"wholly above", 0, 0, 5, 4, 1, -4},
    {"wholly below", 0, 0, 5, 4, 1, 6},
    {"wholly far beyond the right", 0, 0, 5, 4, 300, 0},
    {"beyond a corner", 0, 0, 5, 4, -5, -4},
    {"zero width", 0, 0, 0, 4, 1, 1},
    {"zero height", 0, 0, 5, 0, 1, 1},
    {"negative width", 0, 0, -5, 4, 3, 1},
    {"negative height", 0, 0, 5, -4, 1, 3},
    {"INT_MAX width and height", 0, 0, Big, Big, 2, 1},
    {"INT_MIN width and height", 0, 0, Small, Small, 2, 1},
    {"at INT_MAX", 0, 0, 5, 4, Big, Big},
    {"at INT_MIN", 0, 0, 5, 4, Small, Small},
    {"from INT_MIN with INT_MAX size", 0, 0, Big, Big, Small, Small},
    {"INT_MAX size just left of the surface", 0, 0, Big, 4, -Big, 0},
    {"source at INT_MAX", Big, Big, 5, 4, 0, 0},
    {"source at INT_MIN", Small, Small, 5, 4, 0, 0},
    {"source at INT_MIN with INT_MAX size", Small, Small, Big, Big, 1, 1},
    {"source at INT_MIN reaching into it", Small, 0, Big, 4, Small + 2, 0},
};

// The pixel a transfer reads for destination pixel (x, y), if (x, y) is inside it: the source
// pixel, or black outside the source. Nothing when (x, y) is outside the transfer.
std::optional<Pixel> ModelRead(const Surface& source, const BlitCase& c, int x, int y) {
    // u and v are the pixel's offsets into the transfer; 64-bit arithmetic keeps a destX near
    // INT_MIN or a width near INT_MAX from overflowing, and a zero or negative size leaves no
    // pixel inside.
    const Wide u = Wide{x} - c.destX;
    const Wide v = Wide{y} - c.destY;
    if (u < 0 || v < 0 || u >= c.width || v >= c.height) {
        return std::nullopt;
    }
    // A sourceX at INT_MIN plus an offset stays in range here, and any position outside the source
    // reads black.
    const Wide sx = c.sourceX + u;
    const Wide sy = c.sourceY + v;
    if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) {
        return Black;
    }
    return source.At(static_cast<int>(sx), static_cast<int>(sy));
}

TEST(SurfaceAnyRectangle, BlitCopyClipsEveryRectangleAndCopiesExactlyItsInside) {
    const Surface source = Patterned(5, 4, 200);
    for (const BlitCase& c : BlitCases) {
        Surface dest = Patterned(8, 6, 7);
        const Surface before = dest;
        BlitCopy(source, c.sourceX, c.sourceY, c.width, c.height, dest, c.destX, c.destY);
        for (int y = 0; y < dest.height; ++y) {
            for (int x = 0; x < dest.width; ++x) {
                // Pixels outside the transfer must keep their patterned value, which value_or
                // supplies.
                EXPECT_EQ(dest.At(x, y), ModelRead(source, c, x, y).value_or(before.At(x, y)))
                    << c.name << Where(x, y);
            }
        }
    }
}

TEST(SurfaceAnyRectangle, BlitSpriteClipsEveryRectangleAndDrawsExactlyItsInside) {
    // The sheet is the source; the mask is narrower and shorter, so runs that are inside the
    // sheet but outside the mask read a black mask pixel.
    Surface sheet = Patterned(5, 4, 200);
    // A white sheet pixel, plus a mask holding white, black and one mixed pixel (0x0F, 0xF0,
    // 0x3C), make errors in single bits of the OR and the AND show.
    sheet.At(1, 1) = White;
    Surface mask(3, 3, Black);
    mask.At(0, 0) = White;
    mask.At(2, 1) = White;
    mask.At(1, 2) = MakeRgb(0x0F, 0xF0, 0x3C);
    for (const BlitCase& c : BlitCases) {
        Surface dest = Patterned(8, 6, 7);
        const Surface before = dest;
        BlitSprite(sheet, mask, c.sourceX, c.sourceY, c.width, c.height, dest, c.destX, c.destY);
        for (int y = 0; y < dest.height; ++y) {
            for (int x = 0; x < dest.width; ++x) {
                Pixel expected = before.At(x, y);
                if (const auto sheetPixel = ModelRead(sheet, c, x, y)) {
                    // The mask is read at the same offsets as the sheet, and where it is too small
                    // the sheet pixel combines with black, as the truth table requires.
                    const Pixel maskPixel = ModelRead(mask, c, x, y).value_or(Black);
                    expected = (expected | maskPixel) & *sheetPixel;
                }
                EXPECT_EQ(dest.At(x, y), expected) << c.name << Where(x, y);
            }
        }
    }
}

TEST(SurfaceAnyRectangle, BlitsFromAndToEmptySurfacesTakeEveryRectangle) {
    const Surface source = Patterned(5, 4, 200);
    for (const BlitCase& c : BlitCases) {
        // A default Surface has no pixels, and blits onto it must leave it empty.
        Surface empty;
        BlitCopy(source, c.sourceX, c.sourceY, c.width, c.height, empty, c.destX, c.destY);
        BlitSprite(source, source, c.sourceX, c.sourceY, c.width, c.height, empty, c.destX,
                   c.destY);
        EXPECT_TRUE(empty.pixels.empty()) << c.name;

        // An empty picture reads black wherever the transfer lands.
        Surface dest = Patterned(8, 6, 7);
        const Surface before = dest;
        // On an empty source ModelRead gives black for every pixel inside the transfer.
        BlitCopy(Surface(), c.sourceX, c.sourceY, c.width, c.height, dest, c.destX, c.destY);
        for (int y = 0; y < dest.height; ++y) {
            for (int x = 0; x < dest.width; ++x) {
                EXPECT_EQ(dest.At(x, y), ModelRead(Surface(), c, x, y).value_or(before.At(x, y)))
                    << c.name << Where(x, y);
            }
        }
    }
}

TEST(SurfaceAnyRectangle, ASpriteOntoItsOwnSheetReadsTheSheetAsItWas) {
    Surface s(3, 1, White);
    s.At(0, 0) = Yellow;
    Surface mask(3, 1, White);
    // Shifted right by one: each pixel takes its left neighbour as it was before the blit.
    BlitSprite(s, mask, 0, 0, 3, 1, s, 1, 0);
    EXPECT_EQ(s.At(0, 0), Yellow);
    EXPECT_EQ(s.At(1, 0), Yellow);
    EXPECT_EQ(s.At(2, 0), White);
}

}  // namespace
