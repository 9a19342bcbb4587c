// The six built-in pictures: the sprite sheets and masks of the three key types (the note disc
// and the five lane marks up and pressed), drawn by code when the game starts.
#pragma once

#include "game/game.h"

// Fills builtInSheets(0..2) and builtInMasks(0..2). Letters go through the platform's serif face.
void DrawBuiltInSprites(Platform& platform, GameSurfaces& surfaces);

// The sheet of one key type: cell 0 the note, cells 1 to 5 the lane marks, 6 to 10 white.
Surface DrawChipSheet(Platform& platform, int keyType);

// The mask of a sheet: white exactly where cells 0 to 5 are not white, black elsewhere, and
// cells 6 to 10 repeating cells 1 to 5, so pressed marks draw in white.
Surface MaskOfChipSheet(const Surface& sheet);
