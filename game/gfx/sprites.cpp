/*
 * Draws the built-in sprite sheets pixel by pixel on a white sheet. Cell 0 holds a note disc, and
 * cells 1 to 5 hold five lane marks, each a green ring with a letter or an arrow inside.
 * DrawChipSheet composes one sheet from the cell painters below, MaskOfChipSheet derives its mask
 * from a finished sheet, and DrawBuiltInSprites does both for each key type in that order.
 */
#include "game/gfx/sprites.h"
#include "game/settings/key_config.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int Cell = ChipCellSize;
constexpr double Centre = (Cell - 1) / 2.0;  // 15.5: the disc and rings centre between pixels
constexpr double OuterRadius = Cell / 2.0;   // 32 pixels across
constexpr double RingWidth = 2.0;
constexpr double NoteRimWidth = 2.5;  // the dark yellow rim, 2 to 3 pixels wide
constexpr int LetterPoints = 16;      // capitals of the serif face about 16 pixels high
constexpr int LaneMarkCells = 5;

double DistanceFromCentre(int x, int y) {
    return std::hypot(x - Centre, y - Centre);
}

// Only pixels nearer than 16 are painted: those 13.5 or more from the centre form the dark rim and
// the rest the yellow fill. The corners keep the sheet's white.
void DrawNote(Surface& sheet) {
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const double d = DistanceFromCentre(x, y);
            if (d < OuterRadius) {
                sheet.At(x, y) = d >= OuterRadius - NoteRimWidth ? DarkYellow : Yellow;
            }
        }
    }
}

void DrawRing(Surface& sheet, int cellX) {
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const double d = DistanceFromCentre(x, y);
            // The band 14 <= d < 16 is the outer 2 pixels of the same circle as the note.
            if (d < OuterRadius && d >= OuterRadius - RingWidth) {
                sheet.At(cellX + x, y) = Green;
            }
        }
    }
}

// Renders a letter on a white scratch surface and copies its pixels centred into the cell.
void DrawLetter(TextPainter& text, Surface& sheet, int cellX, char letter) {
    const TextStyle style{LetterPoints, FontWeight::Bold, Green, TextFace::Serif};
    // Twice the cell in each direction, so the letter drawn from (16, 8) is not cut off before its
    // bounds are measured.
    Surface scratch(Cell * 2, Cell * 2, White);
    text.DrawText(scratch, Cell / 2, Cell / 4, style, std::string(1, letter));
    // The bounds start inverted, so a render with no non-white pixel leaves right at -1.
    int left = scratch.width, right = -1, top = scratch.height, bottom = -1;
    for (int y = 0; y < scratch.height; ++y) {
        for (int x = 0; x < scratch.width; ++x) {
            if (scratch.At(x, y) != White) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return;
    }
    // Moves the letter's bounding box to the cell's middle. A box 12 wide whose left edge is at x
    // = 18 gets offsetX = cellX + 10 - 18, so it spans cellX + 10 to cellX + 21.
    const int offsetX = cellX + (Cell - (right - left + 1)) / 2 - left;
    const int offsetY = (Cell - (bottom - top + 1)) / 2 - top;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // A face that draws the letter larger than the cell is cut at the cell's edges, so
            // it never runs into the next mark or off the sheet.
            const int cx = x + offsetX;
            const int cy = y + offsetY;
            if (scratch.At(x, y) != White && cx >= cellX && cx < cellX + Cell && cy >= 0 &&
                cy < Cell) {
                sheet.At(cx, cy) = Green;
            }
        }
    }
}

enum class ArrowDirection { Left, Up, Down, Right };

// A solid block arrow 16 pixels long: a shaft 6 wide and a head 14 wide, centred in the cell.
void DrawArrow(Surface& sheet, int cellX, ArrowDirection direction) {
    constexpr double HalfLength = 8.0;
    constexpr double ShaftHalfWidth = 3.0;
    constexpr double HeadHalfWidth = 7.0;
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const double px = x - Centre;
            const double py = y - Centre;
            double along = px;   // towards the tip
            double across = py;  // perpendicular
            // Turns the pixel's offset so that along always points to the tip and across to one
            // side, letting one shape test serve all four directions.
            switch (direction) {
                case ArrowDirection::Left:
                    along = -px;
                    break;
                case ArrowDirection::Up:
                    along = -py;
                    across = px;
                    break;
                case ArrowDirection::Down:
                    along = py;
                    across = px;
                    break;
                case ArrowDirection::Right:
                    break;
            }
            const bool shaft =
                along >= -HalfLength && along < 0 && std::fabs(across) < ShaftHalfWidth;
            // The head narrows evenly towards the tip: at along = 4 its half width is 3.5, and it
            // is 0 at along = 8.
            const bool head = along >= 0 && along < HalfLength &&
                              std::fabs(across) < HeadHalfWidth * (HalfLength - along) / HalfLength;
            if (shaft || head) {
                sheet.At(cellX + x, y) = Green;
            }
        }
    }
}

}  // namespace

Surface DrawChipSheet(TextPainter& text, int keyType) {
    Surface sheet(ChipSheetWidth, Cell, White);
    DrawNote(sheet);
    const std::string letters = keyType == 1 ? "CVBNM" : "ZXCVB";
    // Key type 2 is Space, Left, Up, Down, Right: an empty ring, then four arrows.
    constexpr ArrowDirection arrows[] = {ArrowDirection::Left, ArrowDirection::Up,
                                         ArrowDirection::Down, ArrowDirection::Right};
    for (int lane = 0; lane < LaneMarkCells; ++lane) {
        // Lane 0 goes to cell 1 at x = 32, and lane 4 goes to cell 5 at x = 160.
        const int cellX = Cell * (1 + lane);
        DrawRing(sheet, cellX);
        if (keyType != 2) {
            DrawLetter(text, sheet, cellX, letters[static_cast<std::size_t>(lane)]);
        } else if (lane > 0) {
            DrawArrow(sheet, cellX, arrows[lane - 1]);
        }
    }
    return sheet;
}

Surface MaskOfChipSheet(const Surface& sheet) {
    Surface mask(sheet.width, sheet.height, Black);
    const int markedWidth = Cell * (1 + LaneMarkCells);
    for (int y = 0; y < sheet.height; ++y) {
        // Only cells 0 to 5 are read, and never past the width of a narrower sheet.
        for (int x = 0; x < std::min(markedWidth, sheet.width); ++x) {
            if (sheet.At(x, y) != White) {
                mask.At(x, y) = White;
            }
        }
    }
    // Copies the mask of cells 1 to 5 (x 32 to 191) onto cells 6 to 10 (x 192 to 351). Source and
    // destination are the same surface, which BlitCopy handles by reading from a copy.
    BlitCopy(mask, Cell, 0, Cell * LaneMarkCells, Cell, mask, markedWidth, 0);
    return mask;
}

void DrawBuiltInSprites(TextPainter& text, GameSurfaces& surfaces) {
    for (int keyType = 0; keyType < KeyTypeCount; ++keyType) {
        surfaces.builtInSheets[keyType] = DrawChipSheet(text, keyType);
        surfaces.builtInMasks[keyType] = MaskOfChipSheet(surfaces.builtInSheets[keyType]);
    }
}
