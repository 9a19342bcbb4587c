// The drawing, timing and key-polling helpers every screen of the game is built from: waits
// that let the window's events through, lane keys, and the canvas the screens draw on (the text
// pen, boxes on the window image).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/play/judgement.h"
#include "game/session.h"

// Sleeps 1 ms at a time until the counter has moved ms on (modulo 2^32, so a wait across the
// counter's wrap ends on time), then runs the event pump once. ms <= 0 only pumps. Throws
// WindowClosed when the player closed the window.
void WaitMs(Session& session, std::int32_t ms);

// WaitMs that also polls the keys (virtual-key codes) on each of its sleeps and ends at the first
// poll that finds one of them down, without the pump. Untouched, it waits exactly as WaitMs.
enum class WaitEnd { Elapsed, KeyDown };
WaitEnd WaitMsUnlessKey(Session& session, std::int32_t ms, std::span<const int> keys);

bool AnyKeyDown(Session& session, std::span<const int> keys);

// The keys that end a play, or its result or failure screen, and start the stage again.
inline constexpr int RetryKeys[] = {Vk::F5, Vk::Backspace};
bool RetryKeyDown(Session& session);

// The key state of lane 0..4's key from the key string; 0 when up. A lane beyond the key
// string is never down.
std::uint16_t LaneKeyState(Session& session, int lane);

// Whether a key (virtual-key code) or a lane's key is down: any non-zero state counts.
bool KeyDown(Session& session, int virtualKey);
bool LaneKeyDown(Session& session, int lane);
// Every lane key's LaneKeyDown, lane 1's first.
LaneKeys QueryLaneKeys(Session& session);

// Waits with WaitMs(1) per poll while the key is down.
void WaitForRelease(Session& session, int virtualKey);
void WaitForLaneRelease(Session& session, int lane);
// Waits until every lane key is up, lane 1's first: a press that brought the player to a screen
// must not act on it.
void WaitForLaneKeysUp(Session& session);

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

// The same drawing for the screens that hold only the Game.
void MoveTextPen(Session& session, int x, int y);
void SetTextSize(Session& session, int points);
void SetTextWeight(Session& session, FontWeight weight);
void SetTextColour(Session& session, Pixel colour);
void PrintText(Session& session, std::string_view text);
void FillBox(Session& session, int x1, int y1, int x2, int y2, Pixel colour);
void ClearWindow(Session& session);
Surface& WindowImage(Session& session);
void PresentWindow(Session& session);

// No title bar shows more characters than this; a stage title of any length still makes one
// small window property. A longer caption is cut after them.
inline constexpr std::size_t MaxCaptionCharacters = 1024;
void SetCaption(Session& session, const std::string& caption);

// A modal message box with the program's title as caption. Throws WindowClosed.
MessageAnswer ShowMessage(Session& session, const std::string& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);
void ShowWarning(Session& session, const std::string& text);
