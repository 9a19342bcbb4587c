// Text drawn into the game's surfaces in the game's faces.
#pragma once

#include <string_view>

#include "game/gfx/surface.h"

enum class FontWeight { Normal, Bold };

// Gothic is the game's fixed-pitch Japanese face; Serif draws the letters of the lane marks.
enum class TextFace { Gothic, Serif };

struct TextStyle {
    int points = 9;  // at 96 dots per inch: 12 points are 16 pixels
    FontWeight weight = FontWeight::Normal;
    Pixel colour = White;
    TextFace face = TextFace::Gothic;
};

class TextPainter {
  public:
    virtual ~TextPainter() = default;

    // Draws UTF-8 text with its top left at (x, y): glyph pixels only, in style.colour; the
    // background keeps what was there. A character that is one byte in the game's code page
    // advances one cell, any other two, so fixed-pitch lines up.
    virtual void DrawText(Surface& target, int x, int y, const TextStyle& style,
                          std::string_view text) = 0;
};
