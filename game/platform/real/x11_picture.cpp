#include "game/platform/real/x11_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace {

// The largest buffer side taken: a window larger than an 8K display's height (only a window
// made larger than its display) is left black rather than costing hundreds of megabytes.
constexpr int LargestBufferSide = 4320;

// Xlib reports a failed request only through one handler for the whole process; this flag is
// read only while the handler is ours, around the single request that attaches a segment
// (the server may not reach our memory, on another machine or in another namespace).
std::atomic<bool> attachRefused{false};

int NoteRefusal(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

bool TakesOurPixels(const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    // SDL prefers a direct colour visual where the server has one, and gives it a colour map
    // that maps every value to itself: there our pixels mean what they mean on a true colour one.
    const bool direct =
        visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor);
    // Depth 24 only: on a 32-bit visual our top byte of zero would be a transparent alpha.
    return direct && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF && attributes.depth == 24;
}

bool SameLayoutAsOurs(const XImage* image) {
    const int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image->bits_per_pixel == 32 && image->byte_order == native &&
           image->bytes_per_line == image->width * 4;
}

}  // namespace

struct X11Picture::Segment {
    XShmSegmentInfo info{};
};

X11Picture::X11Picture(_XDisplay* display, std::uintptr_t window)
    : display_(display), window_(window) {}

std::unique_ptr<X11Picture> X11Picture::Open(_XDisplay* display, std::uintptr_t window) {
    XWindowAttributes attributes{};
    if (display == nullptr ||
        XGetWindowAttributes(display, static_cast<Window>(window), &attributes) == 0 ||
        !TakesOurPixels(attributes)) {
        return nullptr;
    }
    std::unique_ptr<X11Picture> picture(new X11Picture(display, window));
    picture->visual_ = attributes.visual;
    picture->depth_ = attributes.depth;
    picture->shareable_ = XShmQueryExtension(display) == True;
    // Black wherever the picture is not: the server paints it itself, at once, whenever the
    // window grows or shows a part again.
    XSetWindowBackground(display, static_cast<Window>(window), 0);
    picture->gc_ = XCreateGC(display, static_cast<Window>(window), 0, nullptr);
    if (picture->gc_ == nullptr) {
        return nullptr;
    }
    return picture;
}

bool X11Picture::Reserve(int capacity, int side) {
    capacity = std::max({WindowSize, capacity, side});
    return (capacity <= capacity_ || MakeBuffer(capacity)) && UseSide(std::max(WindowSize, side));
}

X11Picture::~X11Picture() {
    FreeBuffer();
    if (gc_ != nullptr) {
        XFreeGC(display_, gc_);
    }
}

std::uint32_t* X11Picture::Pixels() const {
    return reinterpret_cast<std::uint32_t*>(buffer_->data);
}

bool X11Picture::MakeSharedBuffer(int capacity) {
    auto segment = std::make_unique<Segment>();
    XShmSegmentInfo& info = segment->info;
    XImage* image = XShmCreateImage(
        display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, nullptr,
        &info, static_cast<unsigned>(capacity), static_cast<unsigned>(capacity));
    if (image == nullptr) {
        return false;
    }
    const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * capacity;
    info.shmid = SameLayoutAsOurs(image) ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
    if (info.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    if (info.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(info.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    image->data = info.shmaddr;
    info.readOnly = False;
    XSync(display_, False);
    attachRefused = false;
    auto* before = XSetErrorHandler(NoteRefusal);
    XShmAttach(display_, &info);
    XSync(display_, False);
    XSetErrorHandler(before);
    // Gone from the system once both sides let go of it, even if the game is killed.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (attachRefused) {
        shmdt(info.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    buffer_ = image;
    segment_ = std::move(segment);
    return true;
}

bool X11Picture::MakeBuffer(int capacity) {
    if (capacity > LargestBufferSide) {
        return false;
    }
    FreeBuffer();
    if (shareable_ && !MakeSharedBuffer(capacity)) {
        shareable_ = false;
    }
    if (buffer_ == nullptr) {
        // Taken whole now and touched as pictures need it, so that it never moves.
        own_.reserve(static_cast<std::size_t>(capacity) * capacity);
        own_.resize(static_cast<std::size_t>(WindowSize) * WindowSize);
        buffer_ = XCreateImage(
            display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
            reinterpret_cast<char*>(own_.data()), static_cast<unsigned>(capacity),
            static_cast<unsigned>(capacity), 32, capacity * 4);
        if (buffer_ == nullptr || !SameLayoutAsOurs(buffer_)) {
            FreeBuffer();
            return false;
        }
    }
    capacity_ = capacity;
    side_ = capacity;
    return true;
}

bool X11Picture::UseSide(int side) {
    if (side == side_ && touched_ > 0) {
        return true;
    }
    if (side > capacity_ || buffer_ == nullptr) {
        return false;
    }
    // The image's size is only ours to say: a new description of the same memory.
    char* const data = buffer_->data;
    XImage* image = nullptr;
    if (segment_) {
        image = XShmCreateImage(display_, static_cast<Visual*>(visual_),
                                static_cast<unsigned>(depth_), ZPixmap, data, &segment_->info,
                                static_cast<unsigned>(side), static_cast<unsigned>(side));
    } else {
        own_.resize(std::max(own_.size(), static_cast<std::size_t>(side) * side));
        image = XCreateImage(display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                             ZPixmap, 0, data, static_cast<unsigned>(side),
                             static_cast<unsigned>(side), 32, side * 4);
    }
    if (image == nullptr || !SameLayoutAsOurs(image)) {
        if (image != nullptr) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        return false;
    }
    buffer_->data = nullptr;
    XDestroyImage(buffer_);
    buffer_ = image;
    side_ = side;
    // Fresh memory costs its first writes dearly: touched here, before the frame waits on it.
    const std::size_t bytes = static_cast<std::size_t>(side) * side * sizeof(std::uint32_t);
    if (bytes > touched_) {
        std::memset(data + touched_, 0, bytes - touched_);
        touched_ = bytes;
    }
    return true;
}

void X11Picture::FreeBuffer() {
    if (segment_) {
        XShmDetach(display_, &segment_->info);
        XSync(display_, False);
        shmdt(segment_->info.shmaddr);
        segment_.reset();
    }
    if (buffer_ != nullptr) {
        // The pixels are not Xlib's to free.
        buffer_->data = nullptr;
        XDestroyImage(buffer_);
        buffer_ = nullptr;
    }
    own_ = {};
    capacity_ = 0;
    side_ = 0;
    touched_ = 0;
}

void X11Picture::Show(const Surface& image, const PictureLayout& layout) {
    const int side = WindowSize * layout.scale;
    if (side > capacity_ && !MakeBuffer(side)) {
        return;
    }
    if (!UseSide(side)) {
        return;
    }
    ScaleInto(image, {layout.scale, 0, 0}, {Pixels(), side, side, side});
    const auto window = static_cast<Window>(window_);
    const auto length = static_cast<unsigned>(side);
    if (segment_) {
        XShmPutImage(display_, window, gc_, buffer_, 0, 0, layout.x, layout.y, length, length,
                     False);
    } else {
        XPutImage(display_, window, gc_, buffer_, 0, 0, layout.x, layout.y, length, length);
    }
    XSync(display_, False);
}

void X11Picture::Clear() {
    XClearWindow(display_, static_cast<Window>(window_));
}
