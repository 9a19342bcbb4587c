// The real platform's game window: an SDL window showing our WindowSize x WindowSize image at a
// whole-number scale or fullscreen, through the window's own surface (no GPU library), or on
// X11 straight from a buffer of our own (x11_picture.h), placed without waiting for a window
// manager's answer (x11_window.h). Its events are read by the real platform, which tells it
// when to repaint.
#pragma once

#include <memory>
#include <string>

#include "game/platform/common/window_scale.h"
#include "game/platform/game_window.h"
#include "stage/result.h"

struct SDL_Window;
struct SDL_Rect;
struct SDL_Cursor;
class X11Picture;
class X11Window;

class RealWindow final : public GameWindow {
  public:
    // The window alone, hidden until Show (caption "Tovarinth", centred, 320 x 320 at scale 1,
    // not resizable), so that it can take its size and mode first. SDL's video must be running.
    // Fails with a sentence for the player.
    static stage::Result<std::unique_ptr<RealWindow>, std::string> Open();
    ~RealWindow() override;
    RealWindow(const RealWindow&) = delete;
    RealWindow& operator=(const RealWindow&) = delete;

    // Shows the window, black, as SetPresentation placed it.
    void Show();
    void Hide();
    // The window's icon: the picture with its white pixels transparent.
    void SetIcon(const Surface& picture);
    // Shows the image again when the window asked for it (exposed, restored, resized) or when a
    // screen drew without presenting.
    enum class Exposed { No, Yes };
    void Repaint(Exposed exposed);

    // Whoever takes the image may draw on it: it counts as changed until it is shown again.
    Surface& WindowImage() override {
        drawnSinceShown_ = true;
        return image_;
    }
    void PresentWindow() override;
    void SetCaption(const std::string& caption) override;
    DisplaySize DisplayBounds() override;
    void SetPresentation(const Presentation& presentation) override;
    Presentation CurrentPresentation() override { return presentation_; }
    void SetPointer(PointerShape shape) override;

    SDL_Window* Sdl() const { return window_; }
    // The window as X11 knows it; none on other window systems.
    X11Window* X11() const { return x11_.get(); }

  private:
    RealWindow() = default;
    void ShowImage();
    SDL_Rect WholeDisplay() const;
    PictureLayout LayoutIn(int width, int height) const;
    void ShowOnSurface();
    struct WindowChange;
    void PlaceX11Window(const WindowChange& change);
    void PlaceSdlWindow(const WindowChange& change);

    SDL_Window* window_ = nullptr;
    SDL_Cursor* busyCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    Surface image_;
    // Whether the image may differ from what the screen shows: a flag, not a copy of the last
    // picture to compare with, which would cost a picture's memory and a comparison each poll.
    bool drawnSinceShown_ = false;
    Presentation presentation_;
    // The window surface and layout of the last present: a new one starts all black.
    const void* shownSurface_ = nullptr;
    PictureLayout shownLayout_;
    // The game window under SDL as X11 and Qt know it; none on other window systems.
    std::unique_ptr<X11Window> x11_;
    // Our picture put straight on the X11 window; none where SDL's window surface shows it.
    std::unique_ptr<X11Picture> picture_;
};
