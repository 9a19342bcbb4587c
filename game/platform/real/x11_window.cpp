#include "game/platform/real/x11_window.h"

#include <SDL2/SDL_syswm.h>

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
