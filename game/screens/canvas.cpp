/*
 * Draws on the platform's window image through a Canvas that binds the platform to a text pen held
 * elsewhere, so the pen's position, size, weight and colour outlast any one Canvas. The session
 * helpers each build a fresh Canvas from session.platform and session.textPen and forward one
 * call, so screens that hold only the session share that same pen. PrintText cuts fixed-pitch text
 * to what can reach the window before handing it to the platform.
 */
#include "game/screens/canvas.h"

#include <algorithm>
#include <cstdint>

#include "game/session.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. Every other byte counts as a start, malformed
// ones included.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t started = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The byte that starts character number count + 1 ends the kept text. For "aé b" and count
        // 2, starts fall at bytes 0, 1 and 3, so bytes 0..2 ("aé") are returned. A text with no
        // more than count starts comes back whole.
        if (StartsCharacter(text[i]) && started++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

void Canvas::MoveTextPen(int x, int y) {
    pen_.x = static_cast<std::int16_t>(x);
    pen_.y = static_cast<std::int16_t>(y);
}

void Canvas::SetTextSize(int points) {
    pen_.style.points = points;
}

void Canvas::SetTextWeight(FontWeight weight) {
    pen_.style.weight = weight;
}

void Canvas::SetTextColour(Pixel colour) {
    pen_.style.colour = colour;
}

void Canvas::PrintText(std::string_view text) {
    Surface& window = platform_.WindowImage();
    std::string_view shown = text;
    if (pen_.style.face == TextFace::Gothic) {
        // Every character of the fixed-pitch face advances at least one pixel and draws nothing
        // left of where it starts, so no more than width - x characters printed at x can reach
        // the window. Those beyond are cut before drawing: a stage text of any length costs no
        // more than one line of the window.
        const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{window.width} - pen_.x);
        // A pen at or past the right edge gives room 0 and draws nothing. With a window 320 wide
        // and the pen at x 300, at most 20 characters are passed on.
        shown = FirstCharacters(text, static_cast<std::size_t>(room));
    }
    platform_.DrawText(window, pen_.x, pen_.y, pen_.style, shown);
}

void Canvas::PrintAt(int x, int y, std::string_view text) {
    MoveTextPen(x, y);
    PrintText(text);
}

// The :: makes the call reach the global surface FillBox, not this member.
void Canvas::FillBox(int x1, int y1, int x2, int y2, Pixel colour) {
    ::FillBox(platform_.WindowImage(), x1, y1, x2, y2, colour);
}

void Canvas::FrameBox(int x1, int y1, int x2, int y2, Pixel colour) {
    ::FrameBox(platform_.WindowImage(), x1, y1, x2, y2, colour);
}

void Canvas::ClearWindow() {
    FillBox(0, 0, WindowSize, WindowSize, Black);
}

Surface& Canvas::WindowImage() {
    return platform_.WindowImage();
}

void Canvas::PresentWindow() {
    platform_.PresentWindow();
}

Canvas CanvasOf(Session& session) {
    return Canvas(session.platform, session.textPen);
}

void MoveTextPen(Session& session, int x, int y) {
    CanvasOf(session).MoveTextPen(x, y);
}

void SetTextSize(Session& session, int points) {
    CanvasOf(session).SetTextSize(points);
}

void SetTextWeight(Session& session, FontWeight weight) {
    CanvasOf(session).SetTextWeight(weight);
}

void SetTextColour(Session& session, Pixel colour) {
    CanvasOf(session).SetTextColour(colour);
}

void PrintText(Session& session, std::string_view text) {
    CanvasOf(session).PrintText(text);
}

void FillBox(Session& session, int x1, int y1, int x2, int y2, Pixel colour) {
    CanvasOf(session).FillBox(x1, y1, x2, y2, colour);
}

void ClearWindow(Session& session) {
    CanvasOf(session).ClearWindow();
}

Surface& WindowImage(Session& session) {
    return CanvasOf(session).WindowImage();
}

void PresentWindow(Session& session) {
    CanvasOf(session).PresentWindow();
}
