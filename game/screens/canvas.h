// Where a screen draws: the window image with the text pen, and the same drawing for the
// screens that hold only the session. Every screen and the playfield draw through it.
#pragma once

#include <cstddef>
#include <string_view>

#include "game/platform/platform.h"

struct Session;
struct TextPen;

// Where a screen draws: the window image, with the text pen kept between prints. Drawing
// functions take a Canvas and what they draw as const, so the compiler sees that drawing reaches
// neither the play, the library, the keys nor any other part of the platform.
class Canvas {
  public:
    Canvas(Platform& platform, TextPen& pen) : platform_(platform), pen_(pen) {}

    // The text pen. Size, weight and colour each stay until set again.
    void MoveTextPen(int x, int y);
    void SetTextSize(int points);
    void SetTextWeight(FontWeight weight);
    void SetTextColour(Pixel colour);
    // Draws UTF-8 text at the pen on the window image, glyphs only. A text that runs past the
    // right edge is cut there; only the characters that can reach the window are drawn.
    void PrintText(std::string_view text);
    // Moves the pen to (x, y) and prints there.
    void PrintAt(int x, int y, std::string_view text);

    // Rectangles on the window image, both corners included.
    void FillBox(int x1, int y1, int x2, int y2, Pixel colour);
    void FrameBox(int x1, int y1, int x2, int y2, Pixel colour);
    // The whole window black, as every screen starts.
    void ClearWindow();

    Surface& WindowImage();
    void PresentWindow();

  private:
    Platform& platform_;
    TextPen& pen_;
};

// The game's window and text pen.
Canvas CanvasOf(Session& session);

// The same drawing for the screens that hold only the session.
void MoveTextPen(Session& session, int x, int y);
void SetTextSize(Session& session, int points);
void SetTextWeight(Session& session, FontWeight weight);
void SetTextColour(Session& session, Pixel colour);
void PrintText(Session& session, std::string_view text);
void FillBox(Session& session, int x1, int y1, int x2, int y2, Pixel colour);
void ClearWindow(Session& session);
Surface& WindowImage(Session& session);
void PresentWindow(Session& session);

// The text up to the start of its character number count + 1, so that no character is split.
// Only bytes that can start a UTF-8 character are counted: the text renderer reads each of them
// as at least one character, so at least count characters are kept even of a malformed text,
// and the characters kept decode as they do in the whole text.
std::string_view FirstCharacters(std::string_view text, std::size_t count);
