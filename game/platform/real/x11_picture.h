// Our picture put on the game's X11 window straight from a buffer of our own, shared with the X
// server where it can be: SDL's window surface is made anew at every change of the window's size,
// and the first frame into that fresh memory costs tens of milliseconds at fullscreen, longer
// than a play may wait. The buffer's memory is taken once, as large as the largest picture the
// display can show, but only the part the picture shown needs is ever touched (made resident):
// a larger scale later only touches more of it, without a new buffer. The window's background
// is black, so only the picture itself is ever sent.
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

    // Makes the buffer for pictures up to `capacity` (the largest the display can show), and
    // touches now, while nothing waits, the memory of a picture of `side`; a larger picture later
    // touches more of it, and one beyond the capacity makes a new buffer. False when no buffer
    // can be had: the caller then shows the picture some other way.
    bool Reserve(int capacity, int side);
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
    bool MakeBuffer(int capacity);
    bool MakeSharedBuffer(int capacity);
    // Points the image at a picture of `side` in the buffer, touching what it had not yet.
    bool UseSide(int side);
    void FreeBuffer();
    std::uint32_t* Pixels() const;

    _XDisplay* display_ = nullptr;
    std::uintptr_t window_ = 0;
    _XGC* gc_ = nullptr;
    void* visual_ = nullptr;
    int depth_ = 0;
    bool shareable_ = false;            // the server offers shared memory and took a first segment
    int capacity_ = 0;                  // the largest picture side the buffer holds
    int side_ = 0;                      // the side of the picture the image describes now
    std::size_t touched_ = 0;           // bytes of the buffer written so far
    _XImage* buffer_ = nullptr;         // the image of side_ over the buffer's first bytes
    std::unique_ptr<Segment> segment_;  // the shared memory; none when the pixels are our own
    std::vector<std::uint32_t> own_;    // the pixels when nothing is shared
};
