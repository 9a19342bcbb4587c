#include "game/platform/real/real_window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "game/platform/real/x11_picture.h"
#include "game/platform/real/x11_window.h"

// What a new presentation changes of the window.
struct RealWindow::WindowChange {
    bool toFullscreen = false;
    bool modeChanged = false;
    // The windowed size, or back to it from fullscreen.
    bool resized = false;
};

stage::Result<std::unique_ptr<RealWindow>, std::string> RealWindow::Open() {
    std::unique_ptr<RealWindow> window(new RealWindow());
    window->image_ = Surface(WindowSize, WindowSize, Black);
    window->window_ = SDL_CreateWindow("Tovarinth", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       WindowSize, WindowSize, SDL_WINDOW_HIDDEN);
    if (window->window_ == nullptr) {
        return stage::Fail(std::string("The game window cannot open: ") + SDL_GetError());
    }
    window->x11_ = X11Window::Open(window->window_);
    if (window->x11_) {
        window->picture_ = X11Picture::Open(window->x11_->Connection(), window->x11_->Id());
    }
    return window;
}

RealWindow::~RealWindow() {
    picture_.reset();
    x11_.reset();
    if (busyCursor_ != nullptr) {
        SDL_FreeCursor(busyCursor_);
    }
    if (arrowCursor_ != nullptr) {
        SDL_FreeCursor(arrowCursor_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void RealWindow::Show() {
    SDL_ShowWindow(window_);
    // Once the window is on the screen (black): the picture's buffer, as large as the largest
    // picture the display can show, so that no later change of size waits for a new one, but
    // with only the memory of the picture shown now touched; and the pointer shapes, which read
    // the cursor theme.
    if (picture_) {
        const SDL_Rect display = WholeDisplay();
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (!picture_->Reserve(WindowSize * LargestFittingScale(display.w, display.h),
                               WindowSize * LayoutIn(width, height).scale)) {
            picture_.reset();
        }
    }
    busyCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    PresentWindow();
}
void RealWindow::Hide() {
    SDL_HideWindow(window_);
}

DisplaySize RealWindow::DisplayBounds() {
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return {};
    }
    return {std::max(0, usable.w), std::max(0, usable.h)};
}
// The display's whole area, where the window is centred and what fullscreen covers.
SDL_Rect RealWindow::WholeDisplay() const {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        return {0, 0, WindowSize, WindowSize};
    }
    return bounds;
}
void RealWindow::SetPresentation(const Presentation& presentation) {
    const Presentation was = presentation_;
    presentation_ = UsablePresentation(presentation, DisplayBounds());
    const bool toFullscreen = presentation_.mode == WindowMode::Fullscreen;
    const bool modeChanged = toFullscreen != (was.mode == WindowMode::Fullscreen);
    const WindowChange change{toFullscreen, modeChanged,
                              !toFullscreen && (modeChanged || was.scale != presentation_.scale)};
    if (x11_) {
        PlaceX11Window(change);
    } else {
        PlaceSdlWindow(change);
    }
    ShowImage();
}
// On X11 the window is placed without waiting for a window manager's answer: SDL's own calls
// wait up to 100 ms for one each, longer than a play's frame. The server itself answers within
// one round trip, and that answer (SDL's size-changed event) is taken in at once, so that the
// present that follows already fits the new size; a window manager's answer comes with a later
// gathering of events, and the picture follows it there.
void RealWindow::PlaceX11Window(const WindowChange& change) {
    const SDL_Rect display = WholeDisplay();
    if (change.modeChanged) {
        if (x11_->HasWindowManager()) {
            x11_->RequestFullscreen(change.toFullscreen ? FullscreenRequest::Enter
                                                        : FullscreenRequest::Leave);
        } else if (change.toFullscreen) {
            // Nobody would act on a request: the window covers the display itself.
            x11_->MoveResize(display.x, display.y, display.w, display.h);
        }
    }
    if (change.resized) {
        const int side = WindowSize * presentation_.scale;
        x11_->MoveResize(display.x + (display.w - side) / 2, display.y + (display.h - side) / 2,
                         side, side);
    }
    x11_->Sync();
    SDL_PumpEvents();
}
// Elsewhere SDL places the window, and waits for the answer as it does.
void RealWindow::PlaceSdlWindow(const WindowChange& change) {
    if (change.modeChanged) {
        SDL_SetWindowFullscreen(window_, change.toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (change.resized) {
        const int side = WindowSize * presentation_.scale;
        SDL_SetWindowSize(window_, side, side);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}
// Windowed, the window is the scaled picture's size; were it not yet, the picture stays whole
// and centred on it all the same.
PictureLayout RealWindow::LayoutIn(int width, int height) const {
    const bool fullscreen = presentation_.mode == WindowMode::Fullscreen;
    const int scale = fullscreen ? LargestFittingScale(width, height) : presentation_.scale;
    const std::int64_t side = static_cast<std::int64_t>(WindowSize) * scale;
    return {scale, static_cast<int>((width - side) / 2), static_cast<int>((height - side) / 2)};
}
void RealWindow::ShowImage() {
    // A window not on the screen yet shows nothing; ShowWindow presents what there is.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) {
        return;
    }
    if (!picture_) {
        ShowOnSurface();
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const PictureLayout layout = LayoutIn(width, height);
    if (!(layout == shownLayout_)) {
        picture_->Clear();
        shownLayout_ = layout;
    }
    picture_->Show(image_, layout);
    drawnSinceShown_ = false;
}
// Through SDL's window surface, where the picture cannot go to the window straight.
void RealWindow::ShowOnSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    const PictureLayout layout = LayoutIn(surface->w, surface->h);
    const int scale = layout.scale;
    const std::int64_t side = static_cast<std::int64_t>(WindowSize) * scale;
    if (surface != shownSurface_ || !(layout == shownLayout_)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        shownSurface_ = surface;
        shownLayout_ = layout;
    }
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // Our pixels are 0x00RRGGBB: the surface takes them as they are.
        SDL_LockSurface(surface);
        ScaleInto(image_, layout,
                  {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                   surface->pitch / static_cast<int>(sizeof(std::uint32_t))});
        SDL_UnlockSurface(surface);
    } else {
        // Any other pixel format: SDL converts while it copies the scaled picture.
        Surface scaled(static_cast<int>(side), static_cast<int>(side));
        ScaleInto(image_, {scale, 0, 0},
                  {scaled.pixels.data(), scaled.width, scaled.height, scaled.width});
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            scaled.pixels.data(), scaled.width, scaled.height, 32,
            scaled.width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGB888);
        if (source != nullptr) {
            SDL_Rect place{layout.x, layout.y, scaled.width, scaled.height};
            SDL_BlitSurface(source, nullptr, surface, &place);
            SDL_FreeSurface(source);
        }
    }
    SDL_UpdateWindowSurface(window_);
    drawnSinceShown_ = false;
}
void RealWindow::PresentWindow() {
    ShowImage();
}
void RealWindow::Repaint(Exposed exposed) {
    // The image reaches the screen here when a screen drew without presenting.
    if (exposed == Exposed::Yes || drawnSinceShown_) {
        ShowImage();
    }
}

void RealWindow::SetCaption(const std::string& caption) {
    SDL_SetWindowTitle(window_, caption.c_str());
}
void RealWindow::SetIcon(const Surface& picture) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return;
    }
    SDL_LockSurface(icon);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * icon->pitch);
        for (int x = 0; x < picture.width; ++x) {
            const Pixel p = picture.At(x, y);
            row[x] = p == White ? 0u : (0xFF000000u | p);
        }
    }
    SDL_UnlockSurface(icon);
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}
void RealWindow::SetPointer(PointerShape shape) {
    SDL_SetCursor(shape == PointerShape::Busy ? busyCursor_ : arrowCursor_);
}
