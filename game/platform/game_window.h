// The game window: its WindowSize x WindowSize image, how that image is presented (scaled or
// fullscreen), its caption and pointer, its event pump and the window keys the pump collects.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/gfx/surface.h"

// Thrown by the calls that run the window's event pump (PumpEvents, and the dialogs'
// ShowMessageBox and ChooseStageFolder) when the player has closed the game window. Only main
// catches it: it unwinds every screen, then main stops the music, releases the MP3 player and
// ends with 0. Screen code never catches it.
class WindowClosed : public std::runtime_error {
  public:
    WindowClosed() : std::runtime_error("the game window was closed") {}
};

// The game window's drawing area is this many pixels wide and high, on every platform; the
// screens draw to that size.
inline constexpr int WindowSize = 320;

// How the window shows the WindowSize x WindowSize image: a scaled window, or the whole display.
enum class WindowMode { Windowed, Fullscreen };
struct Presentation {
    int scale = 1;  // windowed: the drawing area is WindowSize*scale square, scale >= 1
    WindowMode mode = WindowMode::Windowed;
    bool operator==(const Presentation&) const = default;
};

// The largest scale at which the game's picture fits width x height; never less than 1, even
// for a target smaller than the picture or of no size at all.
inline int LargestFittingScale(int width, int height) {
    return std::max(1, std::min(width, height) / WindowSize);
}

// Keys that change the window, not the game: F9 smaller, F10 larger, F11 or Alt+Enter fullscreen.
enum class WindowKey { Smaller, Larger, ToggleFullscreen };

struct DisplaySize {
    int width = 0;  // pixels of the usable desktop of the display the window is on; 0 unknown
    int height = 0;
};

enum class PointerShape { Normal, Busy };

class GameWindow {
  public:
    virtual ~GameWindow() = default;

    // The persistent WindowSize x WindowSize image of the game window. Drawing goes here; the
    // screen shows it when it is presented, or when the event pump repaints.
    virtual Surface& WindowImage() = 0;
    virtual void PresentWindow() = 0;
    // One pass of the window's events: repaints show the image; a close request throws
    // WindowClosed.
    virtual void PumpEvents() = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    virtual DisplaySize DisplayBounds() = 0;
    // Windowed: the window's drawing area becomes WindowSize*scale square, each game pixel a
    // scale x scale block of its colour (nearest neighbour, no blur). Fullscreen (desktop mode):
    // the picture at the largest integer scale that fits the display, centred, black around it;
    // scale is kept for the return to windowed. Takes effect at once and repaints.
    virtual void SetPresentation(const Presentation& presentation) = 0;
    virtual Presentation CurrentPresentation() = 0;
    // The window keys pressed since the last call, oldest first, collected by the event pump.
    virtual std::vector<WindowKey> TakeWindowKeys() = 0;
    virtual void SetPointer(PointerShape shape) = 0;
};
