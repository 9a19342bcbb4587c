// Our picture put on the game's X11 window straight from a buffer of our own, shared with the X
// server where it can be: SDL's window surface is made anew at every change of the window's size,
// and the first frame into that fresh memory costs tens of milliseconds at fullscreen, longer
// than a play may wait. The buffer is made once, as large as the largest picture the display
// can show, and the window's background is black, so only the picture itself is ever sent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/gfx/surface.h"
#include "game/platform/common/window_scale.h"

struct _XDisplay;
struct _XImage;
struct _XGC;

class X11Picture {
  public:
    // Nothing when the window's pixels are not 0x00RRGGBB in 32 bits as ours are; the caller then
    // shows the picture some other way. Gives the window its black background at once, and no
    // buffer yet, so that the window can show before the buffer is made.
    static std::unique_ptr<X11Picture> Open(_XDisplay* display, std::uintptr_t window);
    ~X11Picture();
    X11Picture(const X11Picture&) = delete;
    X11Picture& operator=(const X11Picture&) = delete;

    // Makes the buffer for pictures up to `side` (the largest the display can show), its memory
    // touched now, while nothing waits; a larger picture later grows it. False when no buffer
    // can be had: the caller then shows the picture some other way.
    bool Reserve(int side);
    // Scales the image into the buffer and puts it on the window at the layout; the rest of the
    // window is its black background. Waits for the server to have taken the pixels (one round
    // trip), so that the next frame may write the buffer again.
    void Show(const Surface& image, const PictureLayout& layout);
    // Paints the whole window black: the picture moved, and its old place must not stay.
    void Clear();
    // Whether the pixels go through shared memory (else through the connection).
    bool Shared() const { return segment_ != nullptr; }

  private:
    X11Picture(_XDisplay* display, std::uintptr_t window);
    struct Segment;
    bool MakeBuffer(int side);
    bool MakeSharedBuffer(int side);
    void FreeBuffer();
    std::uint32_t* Pixels() const;

    _XDisplay* display_ = nullptr;
    std::uintptr_t window_ = 0;
    _XGC* gc_ = nullptr;
    void* visual_ = nullptr;
    int depth_ = 0;
    bool shareable_ = false;  // the server offers shared memory and took a first segment
    int side_ = 0;
    _XImage* buffer_ = nullptr;
    std::unique_ptr<Segment> segment_;  // the shared memory; none when the pixels are our own
    std::vector<std::uint32_t> own_;    // the pixels when nothing is shared
};
