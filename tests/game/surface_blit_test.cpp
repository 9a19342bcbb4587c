/*
 * Pins down the pixel rules of the surface drawing functions. FillBox and FrameBox take two
 * inclusive corners in any order and clip to the surface. BlitSprite keeps the sheet where the
 * mask is white and lets the destination through where it is black. BlitCopy copies a rectangle.
 * Both blits clip against the destination and read any sheet, mask or source pixel outside its
 * surface as black. Surfaces compare whole with ==, so most tests build the expected surface with
 * FillBox and compare it in one step.
 */
#include <gtest/gtest.h>

#include "game/surface.h"

namespace {

// The two colours have different channel values, so the truth table shows which channels survive
// the AND.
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
    int filled = 0;
    for (Pixel p : s.pixels) {
        // A bool adds as 0 or 1, so this counts the white pixels: corners x 2..5 and y 3..7 give 4
        // columns by 5 rows.
        filled += p == White;
    }
    EXPECT_EQ(filled, 4 * 5);
}

TEST(SurfaceBoxes, ClearingTheScreenClipsTheFarCornerAtTheEdge) {
    Surface s(320, 320, White);
    // The far corner 320 lies one past the last pixel 319; the fill clips it rather than writing
    // outside the surface.
    FillBox(s, 0, 0, 320, 320, Black);
    EXPECT_EQ(s, Surface(320, 320, Black));
}

TEST(SurfaceBoxes, FrameBoxDrawsTheOutlineWithBothCorners) {
    Surface s(8, 8, Black);
    FrameBox(s, 1, 1, 6, 5, Green);
    // Corners and mid-edge points of the outline from (1,1) to (6,5) must be green; the inner and
    // outside points below must stay black.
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
    // The corners are swapped and x -3 lies off the surface: the box spans x -3..4 and y 1..4, and
    // clipping leaves exactly b's box of x 0..4.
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
    // Worked row for the tinted case: Background 30 90 C0 OR black stays 30 90 C0, and AND grey 80
    // 80 80 gives 00 80 80, because only the channels with bit 7 set keep it.
    const Case cases[] = {
        {"black mask, white sheet: transparent", Black, White, Background},
        {"white mask: the sheet's colour", White, Yellow, Yellow},
        {"white mask, dark colour", White, DarkYellow, DarkYellow},
        {"white mask, white sheet: white", White, White, White},
        {"black mask, coloured sheet: background tinted", Black, Grey, MakeRgb(0x00, 0x80, 0x80)},
    };
    for (const Case& c : cases) {
        Surface sheet(1, 1, c.sheet);
        Surface mask(1, 1, c.mask);
        Surface dest(1, 1, Background);
        // With 1 by 1 surfaces, the single pixel at (0,0) is the whole result.
        BlitSprite(sheet, mask, 0, 0, 1, 1, dest, 0, 0);
        EXPECT_EQ(dest.At(0, 0), c.expected) << c.name;
    }
}

// A 4x4 sprite: opaque red in the middle 2x2, transparent around it.
struct Sprite {
    // Outside the middle, a white sheet under a black mask leaves the destination unchanged, so
    // that border is transparent.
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
    // Placed at (1,1), the sprite's opaque pixels at sprite (1,1)..(2,2) land on destination
    // (2,2)..(3,3).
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
    // A second blit over the first result changes nothing, both over the grey stripe and over the
    // background.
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
    // The offsets put the sprite partly or wholly off each side; a pixel is expected red only
    // where its offset from the sprite falls in the opaque range 1..2 on both axes.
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
    // The 3-wide rectangle reads past the 1-wide mask and the 2-wide sheet. At x 1 the sheet is
    // red and the mask reads black, so Background 30 90 C0 AND FF 00 00 gives 30 00 00. At x 2 the
    // sheet reads black, and anything ANDed with black is black.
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
    // The source rectangle x 1..4, y 0..2 lands with its top-left at destination (0,1):
    // destination (1,2) takes source (2,1), the cyan pixel.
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
    // The destination overlaps the source one pixel to the right. Reading pixels already written
    // would smear yellow along the row; the expected Yellow, Green, Black shows the original
    // pixels are read.
    BlitCopy(s, 0, 0, 3, 1, s, 1, 0);
    EXPECT_EQ(s.At(1, 0), Yellow);
    EXPECT_EQ(s.At(2, 0), Green);
    EXPECT_EQ(s.At(3, 0), Black);
}

}  // namespace
