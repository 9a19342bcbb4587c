#include "game/platform/real/x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace {

// The X key symbol that carries the same label as an SDL key; NoSymbol for the keys the game
// never asks about. Letters, digits and the space bar are their own Latin-1 symbols; the
// function keys run in order in both.
KeySym SymbolOf(SDL_Keycode key) {
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE) {
        return static_cast<KeySym>(key);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeySym>(XK_F1 + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_RETURN:
            return XK_Return;
        case SDLK_KP_ENTER:
            return XK_KP_Enter;
        case SDLK_LSHIFT:
            return XK_Shift_L;
        case SDLK_RSHIFT:
            return XK_Shift_R;
        case SDLK_LCTRL:
            return XK_Control_L;
        case SDLK_RCTRL:
            return XK_Control_R;
        case SDLK_ESCAPE:
            return XK_Escape;
        case SDLK_LEFT:
            return XK_Left;
        case SDLK_UP:
            return XK_Up;
        case SDLK_RIGHT:
            return XK_Right;
        case SDLK_DOWN:
            return XK_Down;
        case SDLK_BACKSPACE:
            return XK_BackSpace;
        case SDLK_PAGEUP:
            return XK_Page_Up;
        case SDLK_PAGEDOWN:
            return XK_Page_Down;
        case SDLK_HOME:
            return XK_Home;
        case SDLK_END:
            return XK_End;
        case SDLK_SLASH:
            return XK_slash;
        case SDLK_KP_DIVIDE:
            return XK_KP_Divide;
        default:
            return NoSymbol;
    }
}

// X carries a window's size in 16 bits; a window needs one pixel at least.
constexpr int LargestSide = 32767;
// X carries a window's place in 16 signed bits.
constexpr int FarthestPlace = 32767;

// What the window manager is told of the window's size: nothing at all while it is asked for
// fullscreen, else exactly this size, so that the window is not resizable by hand.
void SetSizeHints(Display* display, Window window, int width, int height) {
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) {
        return;
    }
    long supplied = 0;
    XGetWMNormalHints(display, window, hints, &supplied);
    if (width <= 0) {
        hints->flags &= ~(PMinSize | PMaxSize);
    } else {
        hints->flags |= PMinSize | PMaxSize | USPosition;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    }
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

}  // namespace

std::unique_ptr<X11Window> X11Window::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11Window>(
        new X11Window(info.info.x11.display, static_cast<std::uintptr_t>(info.info.x11.window)));
}

void X11Window::MoveResize(int x, int y, int width, int height) {
    const int w = std::clamp(width, 1, LargestSide);
    const int h = std::clamp(height, 1, LargestSide);
    const Window window = static_cast<Window>(id_);
    SetSizeHints(display_, window, w, h);
    XMoveResizeWindow(display_, window, std::clamp(x, -FarthestPlace, FarthestPlace),
                      std::clamp(y, -FarthestPlace, FarthestPlace), static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
    XFlush(display_);
}

void X11Window::RequestFullscreen(FullscreenRequest request) {
    const Window window = static_cast<Window>(id_);
    const bool enter = request == FullscreenRequest::Enter;
    if (enter) {
        // A window manager does not stretch a window whose only size is its own.
        SetSizeHints(display_, window, 0, 0);
    }
    const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) != 0 &&
        attributes.map_state == IsUnmapped) {
        // Nobody manages the window yet, so nobody would hear a request.
        if (enter) {
            XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&fullscreen), 1);
        } else {
            XDeleteProperty(display_, window, state);
        }
        XFlush(display_);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    constexpr long Remove = 0;
    constexpr long Add = 1;
    event.xclient.data.l[0] = enter ? Add : Remove;
    event.xclient.data.l[1] = static_cast<long>(fullscreen);
    // Sent by an application.
    event.xclient.data.l[3] = 1;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(display_);
}

void X11Window::Sync() {
    XSync(display_, False);
}

void X11Window::NoteHeldKeys() {
    XQueryKeymap(display_, held_.data());
}

void X11Window::Refresh() {
    std::array<char, 32> now{};
    XQueryKeymap(display_, now.data());
    for (std::size_t i = 0; i < held_.size(); ++i) {
        held_[i] = static_cast<char>(held_[i] & now[i]);
    }
}

bool X11Window::AnyHeld() const {
    for (const char bits : held_) {
        if (bits != 0) {
            return true;
        }
    }
    return false;
}

bool X11Window::Held(SDL_Keycode key) const {
    const KeySym symbol = SymbolOf(key);
    if (symbol == NoSymbol) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    if (code == 0) {
        return false;
    }
    return (held_[code / 8] & (1 << (code % 8))) != 0;
}

bool X11Window::HasWindowManager() const {
    // A compliant window manager names its check window on the root window.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}
