// The one seam between the game and the machine: clock, sleep, keys, the window image, events,
// dialogs, music, pictures and text. The real platform and the simulated one implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/surface.h"

// Thrown by the calls that run the window's event pump (PumpEvents, ShowMessageBox,
// ChooseStageFolder) when the player has closed the game window. Only main catches it: it
// unwinds every screen, then main stops the music, releases the MP3 player and ends with 0.
// Screen code never catches it.
class WindowClosed : public std::runtime_error {
  public:
    WindowClosed() : std::runtime_error("the game window was closed") {}
};

// Windows virtual-key numbers, the codes the game and "setting.dat" use for keys.
namespace Vk {
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Backspace = 0x08;
constexpr int F5 = 0x74;
constexpr int F7 = 0x76;
// Digits '0'..'9' are 48..57, letters 'A'..'Z' are 65..90: the code of the character.
}  // namespace Vk

// The game window's drawing area is this many pixels wide and high, on every platform; the
// screens draw to that size.
inline constexpr int WindowSize = 320;

// The key state word of a key that is down; an up key reads 0.
constexpr std::uint16_t KeyDownState = 0x8000;

// How the window shows the WindowSize x WindowSize image: a scaled window, or the whole display.
enum class WindowMode { Windowed, Fullscreen };
struct Presentation {
    int scale = 1;  // windowed: the drawing area is WindowSize*scale square, scale >= 1
    WindowMode mode = WindowMode::Windowed;
    bool operator==(const Presentation&) const = default;
};

// Keys that change the window, not the game: F9 smaller, F10 larger, F11 or Alt+Enter fullscreen.
enum class WindowKey { Smaller, Larger, ToggleFullscreen };

struct DisplaySize {
    int width = 0;  // pixels of the usable desktop of the display the window is on; 0 unknown
    int height = 0;
};

enum class FontWeight { Normal, Bold };

// Gothic is the game's fixed-pitch Japanese face; Serif draws the letters of the lane marks.
enum class TextFace { Gothic, Serif };

struct TextStyle {
    int points = 9;  // at 96 dots per inch: 12 points are 16 pixels
    FontWeight weight = FontWeight::Normal;
    Pixel colour = White;
    TextFace face = TextFace::Gothic;
};

enum class MessageIcon { None, Warning, Information, Question, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

enum class PointerShape { Normal, Busy };

// The MP3 player's answer to an open: opened, or not with an error number to show.
struct Mp3OpenResult {
    bool opened = false;
    int errorNo = 0;
};

// Whether the music that plays could be moved to another time of it.
enum class MusicSeek { Done, NotPossible };

// A picture decoded by the other loader (BMP, GIF, JPEG, ...): the picture, or why not.
struct PictureResult {
    std::optional<Surface> picture;
    std::string error;  // set when picture is empty
};

class Platform {
  public:
    virtual ~Platform() = default;

    // The 32-bit millisecond counter; it wraps after 2^32 ms, so take differences unsigned.
    virtual std::uint32_t Ticks() = 0;
    virtual void Sleep(std::uint32_t ms) = 0;

    // KeyDownState while the key with this virtual-key code is down, else 0. Codes without a
    // key on this platform are never down. Does not run the event pump.
    virtual std::uint16_t KeyState(int virtualKey) = 0;

    // The persistent WindowSize x WindowSize image of the game window. Drawing goes here; the
    // screen shows it when it is presented, or when the event pump repaints.
    virtual Surface& WindowImage() = 0;
    virtual void PresentWindow() = 0;
    // One pass of the window's events: repaints show the image; a close request throws
    // WindowClosed.
    virtual void PumpEvents() = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    virtual DisplaySize DisplayBounds() = 0;
    // Windowed: the window's drawing area becomes WindowSize*scale square, each game pixel a
    // scale x scale block of its colour (nearest neighbour, no blur). Fullscreen (desktop mode):
    // the picture at the largest integer scale that fits the display, centred, black around it;
    // scale is kept for the return to windowed. Takes effect at once and repaints.
    virtual void SetPresentation(const Presentation& presentation) = 0;
    virtual Presentation CurrentPresentation() = 0;
    // The window keys pressed since the last call, oldest first, collected by the event pump.
    virtual std::vector<WindowKey> TakeWindowKeys() = 0;
    virtual void SetPointer(PointerShape shape) = 0;

    // Draws UTF-8 text with its top left at (x, y): glyph pixels only, in style.colour; the
    // background keeps what was there. A character that is one byte in the game's code page
    // advances one cell, any other two, so fixed-pitch lines up.
    virtual void DrawText(Surface& target, int x, int y, const TextStyle& style,
                          std::string_view text) = 0;

    // Modal over the game window. Throws WindowClosed if the window is closed meanwhile.
    virtual MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                         MessageIcon icon, MessageButtons buttons) = 0;
    // The stage folder dialog, modal; the chosen folder (ending in "/") or nothing on cancel.
    virtual std::optional<std::string> ChooseStageFolder(const std::string& currentFolder) = 0;

    // The executable's folder + "data/": where "setting.dat" and "titlebg.png" live.
    virtual std::string DefaultStageFolder() = 0;

    // PNG only: any failure (missing, not a PNG, truncated) gives nothing and no message.
    virtual std::optional<Surface> LoadPngPicture(const std::string& path) = 0;
    // The other picture loader (BMP, GIF, JPEG; PNG too): failures say why.
    virtual PictureResult LoadPicture(const std::string& path) = 0;

    // MIDI music: a non-empty path stops what plays and plays that file from its start; an
    // empty path only stops and closes. Failures are silent.
    virtual void SetMidiMusic(const std::string& path) = 0;
    // The MP3 player: started once at start-up, released at shutdown. Only one music stream
    // plays at a time: opening an MP3 stops the MIDI music and the previous MP3.
    virtual void Mp3Init() = 0;
    virtual Mp3OpenResult Mp3Open(const std::string& path) = 0;
    virtual void Mp3Play() = 0;
    virtual void Mp3SetVolume(int left, int right) = 0;
    virtual void Mp3Stop() = 0;
    virtual void Mp3Free() = 0;
    // How many milliseconds after the tick `now` the first sample of the music started last
    // reaches the audio output, negative when it already has: the output's own buffer and
    // whatever the music's format puts before its first sample. 0 when no music plays or the
    // platform cannot tell. A play's schedule starts there.
    virtual std::int32_t MusicOnsetDelay(std::uint32_t now) = 0;
    // Moves the music that plays now (MIDI or MP3) to this many ms from its start. NotPossible
    // when nothing plays or its format cannot be moved; the music then plays on where it was.
    virtual MusicSeek SeekMusic(std::uint32_t ms) = 0;
    // A short click over the music (the beat of a play whose music cannot follow it).
    virtual void PlayClick() = 0;
};
