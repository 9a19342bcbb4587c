// The game window as the game draws to it: its WindowSize x WindowSize image, how that image is
// presented (scaled or fullscreen) on the display, its caption and its pointer. Its events are
// the player's input (input.h).
#pragma once

#include <algorithm>
#include <string>

#include "game/gfx/surface.h"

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
    virtual void SetCaption(const std::string& caption) = 0;

    virtual DisplaySize DisplayBounds() = 0;
    // Windowed: the window's drawing area becomes WindowSize*scale square, each game pixel a
    // scale x scale block of its colour (nearest neighbour, no blur). Fullscreen (desktop mode):
    // the picture at the largest integer scale that fits the display, centred, black around it;
    // scale is kept for the return to windowed. Takes effect at once and repaints.
    virtual void SetPresentation(const Presentation& presentation) = 0;
    virtual Presentation CurrentPresentation() = 0;
    virtual void SetPointer(PointerShape shape) = 0;
};
