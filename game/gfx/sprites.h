// The six built-in pictures: the sprite sheets and masks of the three key types (the note disc
// and the five lane marks up and pressed), drawn by code when the game starts.
#pragma once

#include <array>

#include "game/gfx/surface.h"
#include "game/platform/game_window.h"
#include "game/platform/text_painter.h"

inline constexpr int ChipCellSize = 32;
inline constexpr int ChipCellCount = 11;
inline constexpr int ChipSheetWidth = ChipCellSize * ChipCellCount;  // 352

// The hidden picture surfaces: sources and targets of blits, never shown themselves.
struct GameSurfaces {
    Surface background{WindowSize, WindowSize};  // title or play background; takes a picture's size
    Surface stageNotePicture{ChipCellSize, ChipCellSize};  // the stage's own note picture
    Surface spriteSheet{ChipSheetWidth, ChipCellSize};     // the sprite sheet of the current play
    // The built-in sprite sheets and masks of key types 0, 1, 2 (see sprites.h).
    std::array<Surface, 3> builtInSheets;
    std::array<Surface, 3> builtInMasks;
};

// Fills builtInSheets(0..2) and builtInMasks(0..2). Letters are drawn in the serif face.
void DrawBuiltInSprites(TextPainter& text, GameSurfaces& surfaces);

// The sheet of one key type: cell 0 the note, cells 1 to 5 the lane marks, 6 to 10 white.
Surface DrawChipSheet(TextPainter& text, int keyType);

// The mask of a sheet: white exactly where cells 0 to 5 are not white, black elsewhere, and
// cells 6 to 10 repeating cells 1 to 5, so pressed marks draw in white.
Surface MaskOfChipSheet(const Surface& sheet);
