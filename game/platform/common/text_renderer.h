// Draws the game's text into our own surfaces with real glyphs: the fixed-pitch Japanese Gothic
// face found through fontconfig, a bold cut of a Japanese face for bold Gothic text, and a serif
// face for the lane-mark letters. Shared by the real and the simulated platform, so frames
// drawn in tests carry the same pixels as on screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/platform/text_painter.h"
#include "stage/result.h"

class TextRenderer final : public TextPainter {
  public:
    // Finds and checks the faces. Fails when no Japanese fixed-pitch face is installed; the
    // error is the sentence to show the player. A missing bold cut is no failure: bold text
    // then takes the regular glyphs.
    static stage::Result<std::unique_ptr<TextRenderer>, std::string> Open();

    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Glyph pixels only, no smoothing: every drawn pixel is exactly style.colour. In the Gothic
    // face a character that is one byte in CP932 advances one cell, any other two cells; bold
    // text has the cells of regular text.
    void DrawText(Surface& target, int x, int y, const TextStyle& style,
                  std::string_view utf8) override;

    // The width in pixels that DrawText advances over the text.
    int Measure(const TextStyle& style, std::string_view utf8);

    const std::string& GothicFile() const;

  private:
    struct Impl;
    explicit TextRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
