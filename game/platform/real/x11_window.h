// What the game needs of X11 beneath its SDL window: the window's id, so that the Qt dialogs
// can belong to the game window, and the keyboard as the X server sees it, for the moments
// after a dialog when SDL's own key state has missed what the keys did while the dialog had
// the keyboard; whether a window manager is there to act on a request for fullscreen; and the
// window's size and place set without waiting for anybody's answer (SDL waits up to 100 ms for a
// window manager's, which would stall a play). Used by the real platform only when SDL runs on
// X11; elsewhere SDL alone has to do.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <array>
#include <cstdint>
#include <memory>

struct SDL_Window;
struct _XDisplay;

// Whether the window manager is asked to show the window over the whole display.
enum class FullscreenRequest { Enter, Leave };

class X11Window {
  public:
    // Nothing when the window is not an X11 window.
    static std::unique_ptr<X11Window> Open(SDL_Window* window);

    std::uintptr_t Id() const { return id_; }
    _XDisplay* Connection() const { return display_; }

    // Whether a window manager runs on the screen; without one nobody acts on a request for
    // fullscreen, and the game has to cover the screen with its window itself.
    bool HasWindowManager() const;

    // Gives the window this place and drawing area, and tells a window manager it is the only
    // size it takes. Returns at once: SDL learns the new size from the server's notice (its
    // size-changed event) when it next gathers events. Sizes are kept within what X can carry.
    void MoveResize(int x, int y, int width, int height);
    // Asks the window manager for fullscreen or back, without waiting for its answer; a
    // window leaving fullscreen gets its windowed size from MoveResize after this. A window not
    // shown yet carries the wish in its state, which the window manager reads when it shows it.
    void RequestFullscreen(FullscreenRequest request);
    // Waits for the server (not a window manager) to have handled every request made so far, so
    // that its notices are queued for SDL's next gathering of events: one round trip.
    void Sync();

    // Notes the keys that are down right now. Each then counts as held until the server says
    // it is up; a later press of it is SDL's business again.
    void NoteHeldKeys();
    // Asks the server which of the noted keys are still down. A round trip: the caller paces
    // it, and needs it only while AnyHeld.
    void Refresh();
    bool AnyHeld() const;
    bool Held(SDL_Keycode key) const;

  private:
    X11Window(_XDisplay* display, std::uintptr_t id) : display_(display), id_(id) {}

    _XDisplay* display_ = nullptr;
    std::uintptr_t id_ = 0;
    // One bit per X key code, as the server reports the keyboard.
    std::array<char, 32> held_{};
};
