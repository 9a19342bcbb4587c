// What the game needs of X11 beneath its SDL window: the window's id, so that the Qt dialogs
// can belong to the game window. Used by the real platform only when SDL runs on X11.
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;
struct _XDisplay;

class X11Window {
  public:
    // Nothing when the window is not an X11 window.
    static std::unique_ptr<X11Window> Open(SDL_Window* window);

    std::uintptr_t Id() const { return id_; }

  private:
    X11Window(_XDisplay* display, std::uintptr_t id) : display_(display), id_(id) {}

    _XDisplay* display_ = nullptr;
    std::uintptr_t id_ = 0;
};
